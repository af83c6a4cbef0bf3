#pragma once
// A web request as the game uses it: configured and sent on the main thread, carried out
// by libcurl on the network threads, and completed on the main thread during a frame (the
// completion arrives through engine::Engine::Post). Until then isDone() is false and the
// result fields are empty; only the progress figures move while the transfer runs.
//
//   auto request = engine::WebRequest::Get(url);
//   request->SetTimeout(5);
//   request->Send([](engine::WebRequest& r) { if (r.error().empty()) Use(r.text()); });
//
// Dropping the last handle aborts a running transfer; its completion is then never called.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/network/HttpTransfer.h"

namespace engine {

class WebRequest {
public:
    using Completion = std::function<void(WebRequest&)>;

    static std::shared_ptr<WebRequest> Get(const std::string& url);
    static std::shared_ptr<WebRequest> Post(const std::string& url, const std::string& body,
                                            const std::string& contentType = "application/x-www-form-urlencoded");
    WebRequest(std::string method, std::string url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // --- before Send ---
    void SetRequestHeader(const std::string& name, const std::string& value);
    void SetBody(std::string body) { options_.body = std::move(body); }
    // Seconds for the whole request; 0 = no limit. A time-out completes with the error
    // "Request timeout".
    void SetTimeout(double seconds) { options_.timeoutSeconds = seconds < 0 ? 0 : seconds; }
    double timeout() const { return options_.timeoutSeconds; }
    // Redirects followed; more fail the request. 0 follows none.
    void SetRedirectLimit(int limit) { options_.redirectLimit = limit; }
    int redirectLimit() const { return options_.redirectLimit; }
    const std::string& url() const { return options_.url; }
    const std::string& method() const { return options_.method; }

    // Starts the transfer; onCompleted runs on the main thread in the frame after it ends.
    // A request is sent once; a second Send is ignored with an error line.
    void Send(Completion onCompleted = {});
    // Stops a running transfer; it completes with the error "Request aborted".
    void Abort();

    // --- main thread, after completion ---
    bool isSent() const { return sent_; }
    bool isDone() const { return done_; }
    long responseCode() const { return result_.statusCode; }
    // Empty unless the transport failed; HTTP error statuses are answers, not errors.
    const std::string& error() const { return result_.error; }
    HttpFailure failure() const { return result_.failure; }
    // The answer's bytes.
    const std::string& data() const { return result_.body; }
    const std::string& text() const { return result_.body; }
    std::string GetResponseHeader(const std::string& name) const { return result_.Header(name); }
    const HttpHeaders& responseHeaders() const { return result_.headers; }

    // --- any thread ---
    // 0..1; 0 until the size is known, 1 once done.
    float downloadProgress() const;
    std::uint64_t downloadedBytes() const;

private:
    struct Shared;
    void Complete(HttpResult result);

    HttpRequestOptions options_;
    std::shared_ptr<Shared> shared_;
    Completion onCompleted_;
    HttpResult result_;
    bool sent_ = false;
    bool done_ = false;
};

}  // namespace engine
