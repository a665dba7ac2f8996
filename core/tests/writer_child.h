#pragma once
// The helper program that writes files from a process of its own, for the
// tests of writers killed at random moments and of several processes using
// one file at once. Built beside the test executables.
//   vl_writer_child replace <path>      replaces <path> in a loop, with the two
//                                       contents below in turn, until killed
//   vl_writer_child log <path> <lines>  opens <path> as the log and writes
//                                       <lines> lines "child line <n>"

#include <string>

namespace vl::test {

constexpr const wchar_t* kWriterChild = L"vl_writer_child";

// The two contents the replacing child writes, of different sizes, so that
// a torn or mixed file shows.
inline std::string writerContent(int which) {
    return which == 0 ? "A" + std::string(70000, 'a') + "\n" : "B" + std::string(130000, 'b') + "\n";
}

} // namespace vl::test
