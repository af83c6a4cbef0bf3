#include "platform/KeepAwake.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<int> count{0};
}

void KeepAwake::Hold() { ++count; }

void KeepAwake::Release() {
    int n = count.load();
    while (n > 0 && !count.compare_exchange_weak(n, n - 1)) {
    }
}

int KeepAwake::holders() { return count.load(); }

}  // namespace platform
