#include "render/tests/test_window.h"

namespace vl::test {

void* createTestWindow(int, int) {
    static int placeholder = 0;
    return &placeholder;
}

void destroyTestWindow(void*) {}

} // namespace vl::test
