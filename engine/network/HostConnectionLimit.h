#pragma once
// The process-wide limit of simultaneous HTTP connections per server (scheme, host and
// port). Every engine HTTP transfer takes a slot for its server before it connects and
// gives it back when it ends; a transfer over the limit waits for a slot. Thread-safe.
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

namespace engine {

class HostConnectionLimit {
public:
    static constexpr int kDefaultLimit = 6;

    // Applies to every server, also to transfers already waiting. Values below 1 mean 1.
    static void SetDefaultConnectionLimit(int limit);
    static int DefaultConnectionLimit();

    // Waits until the server has a free slot or the deadline passes; false on time-out.
    static bool Acquire(const std::string& server, std::chrono::steady_clock::time_point deadline);
    static void Release(const std::string& server);
    // Connections now open to the server, and transfers waiting for one.
    static int InUse(const std::string& server);
    static int Waiting(const std::string& server);

    // The server key of a URL ("http://127.0.0.1:8080"); empty when the URL has no host.
    static std::string ServerOf(const std::string& url);

    // Holds a slot for its lifetime.
    class Slot {
    public:
        Slot() = default;
        ~Slot();
        // Waits for a slot of the server until the deadline; false on time-out.
        bool Take(std::string server, std::chrono::steady_clock::time_point deadline);
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        bool acquired() const { return acquired_; }

    private:
        std::string server_;
        bool acquired_ = false;
    };
};

}  // namespace engine
