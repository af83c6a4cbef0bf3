#pragma once
// Picks a base address from a list of candidates on a worker thread. No address is probed:
// the first one is taken. IsDone and URL may be read from any thread.
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class URLVerifier {
public:
    explicit URLVerifier(std::vector<std::string> url_group) : url_group_(std::move(url_group)) {}
    ~URLVerifier() { Abort(); }
    URLVerifier(const URLVerifier&) = delete;
    URLVerifier& operator=(const URLVerifier&) = delete;

    void Start();
    void Abort();
    static bool Verify(const std::string& url) { return true; }

    bool IsDone() const { return isDone_.load(); }
    // The chosen base address; none while not done or when the list was empty.
    std::optional<std::string> URL() const;

private:
    const std::vector<std::string> url_group_;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::optional<std::string> url_;
    std::atomic<bool> isDone_{false};
};
