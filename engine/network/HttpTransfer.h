#pragma once
// One blocking HTTP transfer on libcurl, for any thread but the main one: web requests run
// it on the network pool, and clients of the worker pool (the resumable downloader) call it
// on theirs. Honours the per-server connection limit; never throws.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequestOptions {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::string body;  // sent for any method when not empty, and always for POST
    // Whole transfer, including the wait for a connection slot; 0 = no limit.
    double timeoutSeconds = 0;
    // Redirects followed before failing; 0 = none followed (the 3xx answer is the result);
    // negative = no limit.
    int redirectLimit = 32;
    // Keeps the connection for later transfers; off sends "Connection: close".
    bool keepAlive = true;
    // On the transfer's thread, once per block of body bytes of the final answer. When set,
    // the body is not collected. Returning false aborts the transfer.
    std::function<bool(const char* data, std::size_t size)> onBody;
    // On the transfer's thread when the final answer's status and headers are known.
    std::function<void(long status, const HttpHeaders& headers)> onResponse;
    // On the transfer's thread: bytes of body received so far and the expected total (0
    // when the server did not say).
    std::function<void(std::uint64_t received, std::uint64_t total)> onProgress;
    // Polled during the transfer; true aborts it.
    const std::atomic<bool>* abort = nullptr;
};

enum class HttpFailure {
    None = 0,      // an answer arrived (whatever its status)
    Timeout,       // the time-out passed
    Aborted,       // the abort flag or onBody stopped it
    Connect,       // no connection (refused, unreachable, name not found)
    Redirects,     // more redirects than the limit
    Other,         // any other transport failure
};

struct HttpResult {
    long statusCode = 0;
    HttpHeaders headers;  // of the final answer, in arrival order
    std::string body;     // empty when onBody was set
    // Empty unless the transport failed; exactly "Request timeout" on a time-out.
    std::string error;
    HttpFailure failure = HttpFailure::None;
    std::string finalUrl;
    std::uint64_t receivedBytes = 0;

    // First header of that name, compared without case; empty when absent.
    std::string Header(const std::string& name) const;
};

class HttpTransfer {
public:
    static HttpResult Perform(const HttpRequestOptions& request);

    // Aborts every running and later transfer (process shutdown).
    static void AbortAll();
};

}  // namespace engine
