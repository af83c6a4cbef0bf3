/*
 * One atomic flag drives both answers, so the sleep time-out and background running change
 * together.
 */
#include "platform/KeepAwake.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<bool> awake{false};
}

void KeepAwake::Set() { awake = true; }

void KeepAwake::Reset() { awake = false; }

int KeepAwake::sleepTimeout() { return awake ? NeverSleep : SystemSetting; }

bool KeepAwake::runInBackground() { return awake; }

}  // namespace platform
