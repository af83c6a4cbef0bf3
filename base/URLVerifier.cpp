/*
 * Start's worker copies the first candidate into url_ under the mutex; Abort joins that worker and
 * clears the result.
 */
#include "base/URLVerifier.h"

void URLVerifier::Start() {
    if (url_group_.empty()) {
        std::lock_guard lock(mutex_);
        url_.reset();
        isDone_ = true;
        return;
    }
    if (thread_.joinable()) return;
    isDone_ = false;
    thread_ = std::thread([this] {
        {
            std::lock_guard lock(mutex_);
            url_ = url_group_.front();
        }
        // Set after url_, so that whoever sees done finds the address already stored.
        isDone_ = true;
    });
}

void URLVerifier::Abort() {
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(mutex_);
    url_.reset();
    isDone_ = true;
}

std::optional<std::string> URLVerifier::URL() const {
    std::lock_guard lock(mutex_);
    return url_;
}
