#pragma once
// A value made with T's default constructor on first use and kept from then on; Reset
// (tests: a new engine run in the same process) makes the next use make it again. Get may
// be called from any thread; no thread may hold the reference across a Reset.
#include <memory>
#include <mutex>

template <class T>
class CapturedOnce {
public:
    const T& Get() {
        std::lock_guard lock(mutex_);
        if (!value_) value_ = std::make_unique<const T>();
        return *value_;
    }
    void Reset() {
        std::lock_guard lock(mutex_);
        value_.reset();
    }

private:
    std::mutex mutex_;
    std::unique_ptr<const T> value_;
};
