/*
 * Runs one HTTP or file request from start to end on the calling thread and reports failures in
 * the returned result. The time-out clock starts first, then a connection slot is taken, then a
 * libcurl handle is set up with the time that is left. While libcurl runs, it calls the header,
 * body and progress functions on the same thread; they reach the request and the result through
 * one context on the stack. At the end the libcurl code is turned into a failure kind and a text.
 */
#include "engine/network/HttpTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>

#include "engine/network/HostConnectionLimit.h"

namespace engine {

namespace {

// Nothing sets this back to false, so after a global abort new transfers fail at once.
std::atomic<bool> g_abortAll{false};

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

struct TransferContext {
    const HttpRequestOptions* request = nullptr;
    HttpResult* result = nullptr;
    CURL* curl = nullptr;
    bool responseAnnounced = false;
    bool stoppedByBody = false;

    // The final answer is the first whose status is not a redirect that curl follows.
    void AnnounceResponse() {
        // Called for each block of body and once more after the transfer; the flag lets only the
        // first call per answer through.
        if (responseAnnounced) return;
        responseAnnounced = true;
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        result->statusCode = status;
        if (request->onResponse) request->onResponse(status, result->headers);
    }
};

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* ctx = static_cast<TransferContext*>(user);
    const size_t n = size * count;
    std::string line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new answer begins (after a redirect or a 100 Continue): its headers replace.
        ctx->result->headers.clear();
        ctx->responseAnnounced = false;
        return n;
    }
    auto colon = line.find(':');
    if (colon != std::string::npos) {
        ctx->result->headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return n;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* ctx = static_cast<TransferContext*>(user);
    const size_t n = size * count;
    ctx->AnnounceResponse();
    ctx->result->receivedBytes += n;
    if (ctx->request->onBody) {
        // Returning 0 for a block that has bytes makes libcurl stop with a write error; the flag
        // tells this wanted stop from a real write failure. The refused block is already counted
        // in receivedBytes.
        if (!ctx->request->onBody(data, n)) {
            ctx->stoppedByBody = true;
            return 0;
        }
    } else {
        ctx->result->body.append(data, n);
    }
    return n;
}

int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
    auto* ctx = static_cast<TransferContext*>(user);
    // libcurl calls this also while no data arrives, so a stalled transfer still notices the abort
    // flags. A non-zero return ends it with CURLE_ABORTED_BY_CALLBACK.
    if (g_abortAll.load() || (ctx->request->abort && ctx->request->abort->load())) return 1;
    if (ctx->request->onProgress && dlNow > 0) {
        ctx->request->onProgress(static_cast<std::uint64_t>(dlNow), static_cast<std::uint64_t>(std::max<curl_off_t>(0, dlTotal)));
    }
    return 0;
}

void Fail(HttpResult& r, HttpFailure failure, std::string text) {
    r.failure = failure;
    r.error = std::move(text);
}

}  // namespace

std::string HttpResult::Header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (EqualNoCase(key, name)) return value;
    }
    return {};
}

void HttpTransfer::AbortAll() { g_abortAll = true; }

HttpResult HttpTransfer::Perform(const HttpRequestOptions& request) {
    using Clock = std::chrono::steady_clock;
    HttpResult result;
    result.finalUrl = request.url;
    const auto start = Clock::now();
    const bool limited = request.timeoutSeconds > 0;
    // The deadline covers the wait for a slot too: with a time-out of 5 seconds and 2 spent
    // waiting, libcurl gets about 3000 ms.
    const auto deadline = limited ? start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(request.timeoutSeconds))
                                  : Clock::time_point::max();

    if (g_abortAll.load()) {
        Fail(result, HttpFailure::Aborted, "Request aborted");
        return result;
    }
    // Local files hold no connection, so they take no slot.
    const bool isFile = request.url.rfind("file:", 0) == 0;
    const std::string server = isFile ? std::string() : HostConnectionLimit::ServerOf(request.url);
    if (!isFile && server.empty()) {
        Fail(result, HttpFailure::Connect, "Cannot resolve destination host");
        return result;
    }
    // Declared before the libcurl handle is made, so the slot is given back by its destructor on
    // each return, and at the normal end only after the handle is cleaned up.
    HostConnectionLimit::Slot slot;
    if (!isFile && !slot.Take(server, deadline)) {
        Fail(result, HttpFailure::Timeout, "Request timeout");
        return result;
    }

    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        Fail(result, HttpFailure::Other, "Cannot create the transfer");
        return result;
    }
    TransferContext ctx;
    ctx.request = &request;
    ctx.result = &result;
    ctx.curl = curl;
    char errorBuffer[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // Without this libcurl may use signals for its time-outs, which does not work with transfers
    // on several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Narrower than the list above: a server's redirect cannot lead to a local file.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // libcurl follows no redirects unless told to, so a limit of 0 needs no option. For the
    // maximum, -1 means no limit.
    if (request.redirectLimit != 0) {
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(request.redirectLimit < 0 ? -1 : request.redirectLimit));
    }
    if (limited) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // At least 1, because libcurl reads 0 as no time-out: 0.4 ms left would round down to 0
        // and remove the limit.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<long long>(1, left)));
    }
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &ctx);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &ctx);
    // The progress function is not called unless this is switched off, and the abort flags would
    // go unseen.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &ctx);

    std::string method = request.method.empty() ? "GET" : request.method;
    std::transform(method.begin(), method.end(), method.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (method == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        // Tells libcurl to expect no body; with only the verb changed it would wait for one.
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    if (method == "POST" || !request.body.empty()) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying, so the request must stay alive until the
        // transfer ends. The explicit size lets the body hold zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        // The POST option would also set the verb, so the real one is named here: a PUT with a
        // body goes out as PUT.
        if (method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    curl_slist* headerList = nullptr;
    bool hasExpect = false;
    for (const auto& [name, value] : request.headers) {
        headerList = curl_slist_append(headerList, (name + ": " + value).c_str());
        if (EqualNoCase(name, "Expect")) hasExpect = true;
    }
    // No "100-continue" round trip for large bodies: servers we talk to answer at once.
    if (!hasExpect) headerList = curl_slist_append(headerList, "Expect:");
    if (!request.keepAlive) {
        headerList = curl_slist_append(headerList, "Connection: close");
        curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    }
    // The list is not copied either, so it is freed only after the transfer.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);

    const CURLcode code = curl_easy_perform(curl);
    // An answer without a body never reached the body function, so it is announced here.
    if (code == CURLE_OK) ctx.AnnounceResponse();
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // Set on failure too: a time-out halfway through the body keeps the status received, and 0
    // means no answer came.
    result.statusCode = status;
    char* effective = nullptr;
    // The string belongs to the handle, so it is copied before the cleanup.
    if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective) result.finalUrl = effective;

    switch (code) {
        case CURLE_OK:
            break;
        case CURLE_OPERATION_TIMEDOUT:
            Fail(result, HttpFailure::Timeout, "Request timeout");
            break;
        case CURLE_ABORTED_BY_CALLBACK:
            Fail(result, HttpFailure::Aborted, "Request aborted");
            break;
        case CURLE_WRITE_ERROR:
            if (ctx.stoppedByBody) {
                Fail(result, HttpFailure::Aborted, "Request aborted");
            } else {
                Fail(result, HttpFailure::Other, "Failed to write data");
            }
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            Fail(result, HttpFailure::Connect, "Cannot resolve destination host");
            break;
        case CURLE_COULDNT_CONNECT:
            Fail(result, HttpFailure::Connect, "Cannot connect to destination host");
            break;
        case CURLE_TOO_MANY_REDIRECTS:
            Fail(result, HttpFailure::Redirects, "Redirect limit exceeded");
            break;
        default:
            // The buffer starts empty, and libcurl may put a more exact text there than the
            // general one for the code.
            Fail(result, HttpFailure::Other, errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(code)));
            break;
    }
    curl_slist_free_all(headerList);
    curl_easy_cleanup(curl);
    return result;
}

}  // namespace engine
