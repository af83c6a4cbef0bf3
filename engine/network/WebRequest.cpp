#include "engine/network/WebRequest.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/network/WorkerPool.h"

namespace engine {

// State the network thread shares with the main thread. The owner pointer is read and
// cleared on the main thread only.
struct WebRequest::Shared {
    std::atomic<bool> abort{false};
    std::atomic<bool> finished{false};
    std::atomic<std::uint64_t> received{0};
    std::atomic<std::uint64_t> total{0};
    WebRequest* owner = nullptr;
};

namespace {
// Transfers block their thread while they wait for a connection slot or an answer, so the
// web requests have threads of their own, apart from the shared worker pool.
// At process exit the running transfers are aborted before the threads are joined.
struct NetworkThreads {
    WorkerPool pool{8};
    ~NetworkThreads() { HttpTransfer::AbortAll(); }
};

WorkerPool& NetworkPool() {
    static NetworkThreads threads;
    return threads.pool;
}
}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) { return std::make_shared<WebRequest>("GET", url); }

std::shared_ptr<WebRequest> WebRequest::Post(const std::string& url, const std::string& body, const std::string& contentType) {
    auto r = std::make_shared<WebRequest>("POST", url);
    r->SetBody(body);
    if (!contentType.empty()) r->SetRequestHeader("Content-Type", contentType);
    return r;
}

WebRequest::WebRequest(std::string method, std::string url) : shared_(std::make_shared<Shared>()) {
    options_.method = std::move(method);
    options_.url = std::move(url);
    shared_->owner = this;
}

WebRequest::~WebRequest() {
    shared_->owner = nullptr;
    shared_->abort = true;
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    for (auto& [key, v] : options_.headers) {
        if (key == name) {
            v = value;
            return;
        }
    }
    options_.headers.emplace_back(name, value);
}

void WebRequest::Send(Completion onCompleted) {
    if (sent_) {
        Debug::LogError("WebRequest: already sent: " + options_.url);
        return;
    }
    sent_ = true;
    onCompleted_ = std::move(onCompleted);
    HttpRequestOptions options = options_;
    std::shared_ptr<Shared> shared = shared_;
    options.abort = &shared->abort;
    auto task = [options = std::move(options), shared]() mutable {
        options.onProgress = [shared](std::uint64_t received, std::uint64_t total) {
            shared->received = received;
            shared->total = total;
        };
        HttpResult result = HttpTransfer::Perform(options);
        shared->received = result.receivedBytes;
        shared->finished = true;
        Engine::Post([shared, result = std::move(result)]() mutable {
            if (shared->owner) shared->owner->Complete(std::move(result));
        });
    };
    if (!NetworkPool().Submit(std::move(task))) {
        HttpResult result;
        result.failure = HttpFailure::Aborted;
        result.error = "Request aborted";
        shared->finished = true;
        Engine::Post([shared, result = std::move(result)]() mutable {
            if (shared->owner) shared->owner->Complete(std::move(result));
        });
    }
}

void WebRequest::Abort() { shared_->abort = true; }

void WebRequest::Complete(HttpResult result) {
    result_ = std::move(result);
    done_ = true;
    // Moved out first: the handler may drop the last handle to this request.
    Completion handler = std::move(onCompleted_);
    onCompleted_ = nullptr;
    if (handler) handler(*this);
}

float WebRequest::downloadProgress() const {
    if (shared_->finished) return 1.f;
    const auto total = shared_->total.load();
    if (total == 0) return 0.f;
    const float p = static_cast<float>(shared_->received.load()) / static_cast<float>(total);
    return p > 1.f ? 1.f : p;
}

std::uint64_t WebRequest::downloadedBytes() const { return shared_->received; }

}  // namespace engine
