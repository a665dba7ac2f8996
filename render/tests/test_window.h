#pragma once
// A plain visible window for swap-chain tests (Windows); elsewhere a
// placeholder handle on which no surface can be made.

namespace vl::test {

void* createTestWindow(int width, int height);
void destroyTestWindow(void* window);

} // namespace vl::test
