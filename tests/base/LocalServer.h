#pragma once
// A cpp-httplib server on 127.0.0.1 for the address-style reads; started and stopped by
// each test that needs it.
#include <httplib.h>

#include <string>
#include <thread>

class LocalServer {
public:
    LocalServer() = default;
    ~LocalServer() { Stop(); }

    httplib::Server& server() { return server_; }

    void Start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    void Stop() {
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};
