#pragma once
// A cpp-httplib file server on 127.0.0.1 for the download tests: serves byte blobs with
// Last-Modified, If-Modified-Since (304) and byte ranges (206, 416), and misbehaves on
// request: another status, a connection cut at a byte, a body that stalls at a byte until
// the server stops, a Content-Length larger than the body, a 206 that starts elsewhere.
#include <httplib.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct Misbehaviour {
    int status = 0;               // answer this status with no body
    std::int64_t cutAt = -1;      // close the connection when this file offset is reached
    std::int64_t stallAt = -1;    // send nothing more from this offset until Release/Stop
    std::int64_t extraLength = 0; // announce this many bytes more than the file has
    bool wrongRangeStart = false; // answer a range with a Content-Range from byte 0
    bool chunked = false;         // send the whole file without a Content-Length
    int times = 1;                // requests it applies to; -1 for all
};

class RangeServer {
public:
    // Fixed, so that If-Modified-Since can compare against it.
    static constexpr const char* kLastModified = "Tue, 01 Dec 2026 10:00:00 GMT";
    static constexpr const char* kChangedLastModified = "Wed, 02 Dec 2026 10:00:00 GMT";

    RangeServer() {
        server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
        server_.Post(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            if (postHandler_) postHandler_(req, res);
            else res.status = 404;
        });
    }
    ~RangeServer() { Stop(); }

    void Start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    void Stop() {
        Release();
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }
    // Lets stalled bodies go on (they then end the connection).
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

    std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }

    void Put(const std::string& path, std::string bytes, const std::string& lastModified = kLastModified) {
        std::lock_guard lock(mutex_);
        files_[path] = {std::move(bytes), lastModified};
    }
    void Remove(const std::string& path) {
        std::lock_guard lock(mutex_);
        files_.erase(path);
    }
    void Misbehave(const std::string& path, Misbehaviour m) {
        std::lock_guard lock(mutex_);
        rules_[path].push_back(m);
    }
    void OnPost(std::function<void(const httplib::Request&, httplib::Response&)> handler) { postHandler_ = std::move(handler); }

    int Requests(const std::string& path) {
        std::lock_guard lock(mutex_);
        return requests_[path];
    }
    // Body bytes handed to connections for the path, over all requests.
    std::int64_t BytesSent(const std::string& path) {
        std::lock_guard lock(mutex_);
        return sent_[path];
    }
    // Headers of every request for the path, in arrival order.
    std::vector<httplib::Headers> RequestHeaders(const std::string& path) {
        std::lock_guard lock(mutex_);
        return headers_[path];
    }
    // Blocks until a body for the path has stalled (a request reached its stall offset).
    void WaitStalled(const std::string& path) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stalled_[path] > 0; });
    }

private:
    struct File {
        std::string bytes;
        std::string lastModified;
    };

    void Handle(const httplib::Request& req, httplib::Response& res) {
        const std::string path = req.path;
        Misbehaviour rule;
        File file;
        {
            std::lock_guard lock(mutex_);
            ++requests_[path];
            headers_[path].push_back(req.headers);
            auto& queue = rules_[path];
            if (!queue.empty()) {
                rule = queue.front();
                if (rule.times > 0 && --queue.front().times == 0) queue.pop_front();
            }
            auto it = files_.find(path);
            if (it == files_.end()) {
                res.status = 404;
                return;
            }
            file = it->second;
        }
        if (rule.status != 0) {
            res.status = rule.status;
            return;
        }
        res.set_header("Last-Modified", file.lastModified);
        const std::string ims = req.get_header_value("If-Modified-Since");
        if (!ims.empty() && ims == file.lastModified) {
            res.status = 304;
            return;
        }
        const auto size = static_cast<std::int64_t>(file.bytes.size());
        if (!req.ranges.empty() && req.ranges[0].first >= size) {
            res.status = 416;
            return;
        }
        if (rule.wrongRangeStart && !req.ranges.empty()) {
            res.status = 206;
            res.set_header("Content-Range", "bytes 0-" + std::to_string(size - 1) + "/" + std::to_string(size));
            res.set_content(file.bytes, "application/octet-stream");
            return;
        }
        auto bytes = std::make_shared<std::string>(std::move(file.bytes));
        if (rule.chunked) {
            res.set_chunked_content_provider("application/octet-stream", [bytes](std::size_t offset, httplib::DataSink& sink) {
                if (offset < bytes->size()) sink.write(bytes->data() + offset, bytes->size() - offset);
                else sink.done();
                return true;
            });
            return;
        }
        res.set_content_provider(
            static_cast<std::size_t>(size + rule.extraLength), "application/octet-stream",
            [this, bytes, rule, path, size](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                auto off = static_cast<std::int64_t>(offset);
                if (off >= size) return false;  // the announced length was a lie: cut here
                std::int64_t end = std::min<std::int64_t>(size, off + static_cast<std::int64_t>(length));
                end = std::min<std::int64_t>(end, off + 64 * 1024);
                if (rule.cutAt >= 0) {
                    if (off >= rule.cutAt) return false;
                    end = std::min(end, rule.cutAt);
                }
                if (rule.stallAt >= 0 && off >= rule.stallAt) {
                    std::unique_lock lock(mutex_);
                    ++stalled_[path];
                    changed_.notify_all();
                    changed_.wait(lock, [&] { return released_; });
                    return false;
                }
                if (rule.stallAt >= 0) end = std::min(end, rule.stallAt);
                sink.write(bytes->data() + off, static_cast<std::size_t>(end - off));
                std::lock_guard lock(mutex_);
                sent_[path] += end - off;
                return true;
            });
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::function<void(const httplib::Request&, httplib::Response&)> postHandler_;

    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    std::map<std::string, File> files_;
    std::map<std::string, std::deque<Misbehaviour>> rules_;
    std::map<std::string, int> requests_;
    std::map<std::string, std::int64_t> sent_;
    std::map<std::string, int> stalled_;
    std::map<std::string, std::vector<httplib::Headers>> headers_;
};

}  // namespace testsupport
