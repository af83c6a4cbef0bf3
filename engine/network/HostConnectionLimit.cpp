/*
 * Counts open connections per server key and makes callers wait once a server has reached the
 * limit. All calls share one state behind one mutex, and a single condition variable wakes the
 * waiters of all servers, which then check their own count again. Each successful acquire must be
 * paired with one release; the slot object does this in its destructor.
 */
#include "engine/network/HostConnectionLimit.h"

#include <curl/curl.h>

#include <algorithm>

namespace engine {

namespace {
struct LimitState {
    std::mutex mutex;
    std::condition_variable freed;
    std::map<std::string, int> inUse;
    std::map<std::string, int> waiting;
    int limit = HostConnectionLimit::kDefaultLimit;
};

LimitState& State() {
    static LimitState state;
    return state;
}
}  // namespace

void HostConnectionLimit::SetDefaultConnectionLimit(int limit) {
    auto& s = State();
    {
        std::lock_guard lock(s.mutex);
        s.limit = std::max(1, limit);
    }
    // All waiters are woken, since a higher limit may let several in at once. A lower one takes no
    // slot back: with 6 in use and a new limit of 2, callers wait until the count is down to 1.
    s.freed.notify_all();
}

int HostConnectionLimit::DefaultConnectionLimit() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.limit;
}

bool HostConnectionLimit::Acquire(const std::string& server, std::chrono::steady_clock::time_point deadline) {
    auto& s = State();
    std::unique_lock lock(s.mutex);
    auto hasRoom = [&] { return s.inUse[server] < s.limit; };
    if (!hasRoom()) {
        ++s.waiting[server];
        bool got = true;
        // The largest time point means no deadline. The timed wait returns the result of a last
        // check, so a slot that is free at the deadline is still taken.
        if (deadline == std::chrono::steady_clock::time_point::max()) {
            s.freed.wait(lock, hasRoom);
        } else {
            got = s.freed.wait_until(lock, deadline, hasRoom);
        }
        if (--s.waiting[server] == 0) s.waiting.erase(server);
        if (!got) {
            if (s.inUse[server] == 0) s.inUse.erase(server);
            return false;
        }
    }
    ++s.inUse[server];
    return true;
}

void HostConnectionLimit::Release(const std::string& server) {
    auto& s = State();
    {
        std::lock_guard lock(s.mutex);
        auto it = s.inUse.find(server);
        if (it == s.inUse.end()) return;
        if (--it->second <= 0) s.inUse.erase(it);
    }
    // Waiters for different servers share the condition variable, so waking just one could pick a
    // caller whose server is still full and leave the right one asleep.
    s.freed.notify_all();
}

int HostConnectionLimit::InUse(const std::string& server) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.inUse.find(server);
    return it == s.inUse.end() ? 0 : it->second;
}

int HostConnectionLimit::Waiting(const std::string& server) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.waiting.find(server);
    return it == s.waiting.end() ? 0 : it->second;
}

std::string HostConnectionLimit::ServerOf(const std::string& url) {
    CURLU* h = curl_url();
    if (!h) return {};
    std::string key;
    if (curl_url_set(h, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        curl_url_get(h, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(h, CURLUPART_HOST, &host, 0);
        curl_url_get(h, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT);
        if (host && *host) {
            std::string lowered(host);
            std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                           [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
            key = std::string(scheme ? scheme : "") + "://" + lowered + (port ? std::string(":") + port : "");
        }
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(h);
    return key;
}

bool HostConnectionLimit::Slot::Take(std::string server, std::chrono::steady_clock::time_point deadline) {
    // A slot still held goes back first, even if the new wait then times out, so one object never
    // holds two.
    if (acquired_) HostConnectionLimit::Release(server_);
    server_ = std::move(server);
    acquired_ = HostConnectionLimit::Acquire(server_, deadline);
    return acquired_;
}

HostConnectionLimit::Slot::~Slot() {
    if (acquired_) HostConnectionLimit::Release(server_);
}

}  // namespace engine
