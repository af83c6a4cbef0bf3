#pragma once
// One URL fetched with libcurl without blocking: the caller drives it with Poll, once a
// frame from a routine or in a loop with a short wait. Owns its curl handles and releases
// them in Dispose or the destructor, also when the transfer is abandoned half-way.
// Main thread or any single thread; one loader is not shared between threads.
#include <memory>
#include <string>

class UrlLoader {
public:
    explicit UrlLoader(std::string url);
    ~UrlLoader();
    UrlLoader(const UrlLoader&) = delete;
    UrlLoader& operator=(const UrlLoader&) = delete;

    // Moves the transfer on; waits up to waitMs milliseconds for socket activity first.
    // True once the transfer has ended, successfully or not.
    bool Poll(int waitMs = 0);
    bool isDone() const { return done_; }
    // The body on success; empty after a failure (transport error or HTTP status >= 400).
    const std::string& bytes() const { return bytes_; }
    // Empty on success.
    const std::string& error() const { return error_; }
    const std::string& url() const { return url_; }
    long responseCode() const { return responseCode_; }
    // Stops the transfer and frees the handles; the loader then reads as done with an error
    // when it had not finished.
    void Dispose();

private:
    static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* self);
    void Finish(int curlCode);

    std::string url_;
    std::string bytes_;
    std::string error_;
    long responseCode_ = 0;
    bool done_ = false;
    void* easy_ = nullptr;
    void* multi_ = nullptr;
};
