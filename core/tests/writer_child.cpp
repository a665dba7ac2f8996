// The helper program of writer_child.h.

#include "core/tests/writer_child.h"
#include "core/files.h"
#include "core/log.h"
#include "core/text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int replaceForever(const std::wstring& path) {
    for (int round = 0;; ++round) {
        // A refused replace (another process holds the file) is simply
        // tried again with the next content.
        vl::writeFileAtomic(path, vl::test::writerContent(round % 2));
    }
}

int writeLogLines(const std::wstring& path, int lines) {
    vl::openLogFile(path);
    if (!vl::logFileIsOpen()) {
        return 3;
    }
    for (int i = 0; i < lines; ++i) {
        vl::logMessage(L"child line %d", i);
    }
    vl::closeLogFile();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "replace") == 0) {
        return replaceForever(vl::toWide(argv[2]));
    }
    if (argc >= 4 && std::strcmp(argv[1], "log") == 0) {
        return writeLogLines(vl::toWide(argv[2]), std::atoi(argv[3]));
    }
    std::fprintf(stderr, "usage: vl_writer_child replace <path> | log <path> <lines>\n");
    return 2;
}
