#pragma once
// The partner tracking service on 127.0.0.1 and a client talking to it. The server checks
// every request's "sign" header, records the events of the requests it accepted, and
// answers each request by the next behaviour of its script (then accepts).
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/CryptUtils.h"
#include "engine/Engine.h"
#include "base/SettingReader.h"
#include "engine/app/Application.h"
#include "engine/core/Json.h"
#include "engine/storage/PlayerPrefs.h"
#include "gamedata/PlayerData.h"
#include "gamedata/PreloadResourceData.h"
#include "gamedata/ScenesApiManager.h"
#include "services/ads/AdsManager.h"
#include "services/consent/GdprInit.h"
#include "services/startup/AbTest.h"
#include "services/tracking/CopperHearthHelper.h"
#include "services/tracking/VHBrokenNetworkLog.h"
#include "tests/native/NativeTestBase.h"

enum class Answer {
    Accept,      // 200, empty body
    AcceptText,  // 200 with a body that is not JSON
    AcceptHuge,  // 200 with a 2 MB body
    Refuse,      // 400
    Gone,        // 404
    Busy,        // 500
    Timeout408,  // 408
    TooMany,     // 429
    Drop,        // the connection closes without an answer
    Stall,       // no answer until the test ends
};

class TrackingServer {
public:
    static constexpr const char* kKey = "0123456789abcdef";

    struct Request {
        std::string body;
        engine::Json json;
        bool signOk = false;
    };

    TrackingServer() {
        server_.Post(R"(/v1/track/(\w+))", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
        server_.Get(R"(/installs.do/copper/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            installQueries_.push_back(req.target.substr(std::string("/installs.do/copper/").size()));
            installSigns_.push_back(req.get_header_value("sign"));
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~TrackingServer() { Stop(); }

    void Stop() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

    void Script(std::vector<Answer> answers) {
        std::lock_guard lock(mutex_);
        script_.assign(answers.begin(), answers.end());
    }
    int RequestCount() {
        std::lock_guard lock(mutex_);
        return static_cast<int>(requests_.size());
    }
    std::vector<Request> Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // The events of accepted requests, in arrival order.
    std::vector<engine::Json> Accepted() {
        std::lock_guard lock(mutex_);
        return accepted_;
    }
    std::vector<std::int64_t> AcceptedSeqs() {
        std::vector<std::int64_t> seqs;
        for (auto& e : Accepted()) seqs.push_back(e["$seq"].get<std::int64_t>());
        return seqs;
    }
    int MaxConcurrent() {
        std::lock_guard lock(mutex_);
        return maxConcurrent_;
    }
    int Stalled() {
        std::lock_guard lock(mutex_);
        return stalled_;
    }
    std::vector<std::string> InstallQueries() {
        std::lock_guard lock(mutex_);
        return installQueries_;
    }
    std::vector<std::string> InstallSigns() {
        std::lock_guard lock(mutex_);
        return installSigns_;
    }

private:
    void Handle(const httplib::Request& req, httplib::Response& res) {
        Answer answer = Answer::Accept;
        {
            std::lock_guard lock(mutex_);
            Request r;
            r.body = req.body;
            r.signOk = req.get_header_value("sign") == Lower(CryptUtils::Md5(req.body + kKey)) &&
                       req.get_header_value("Content-Type") == "application/json";
            try {
                r.json = engine::Json::parse(req.body);
            } catch (...) {
            }
            requests_.push_back(r);
            if (!script_.empty()) {
                answer = script_.front();
                script_.pop_front();
            }
            if (!r.signOk) answer = Answer::Refuse;
            maxConcurrent_ = std::max(maxConcurrent_, ++concurrent_);
            if (answer == Answer::Accept || answer == Answer::AcceptText || answer == Answer::AcceptHuge) {
                for (auto& e : r.json["$events"]) accepted_.push_back(e);
            }
        }
        switch (answer) {
            case Answer::Accept: break;
            case Answer::AcceptText: res.set_content("<html>ok</html>", "text/html"); break;
            case Answer::AcceptHuge: res.set_content(std::string(2 * 1024 * 1024, 'x'), "text/plain"); break;
            case Answer::Refuse: res.status = 400; break;
            case Answer::Gone: res.status = 404; break;
            case Answer::Busy: res.status = 500; break;
            case Answer::Timeout408: res.status = 408; break;
            case Answer::TooMany: res.status = 429; break;
            case Answer::Drop:
                res.set_content_provider(100, "text/plain", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
                break;
            case Answer::Stall: {
                std::unique_lock lock(mutex_);
                ++stalled_;
                cv_.wait_for(lock, std::chrono::seconds(20), [this] { return open_; });
                break;
            }
        }
        std::lock_guard lock(mutex_);
        --concurrent_;
    }
    static std::string Lower(std::string s) {
        for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
    std::deque<Answer> script_;
    std::vector<Request> requests_;
    std::vector<engine::Json> accepted_;
    std::vector<std::string> installQueries_;
    std::vector<std::string> installSigns_;
    int concurrent_ = 0;
    int maxConcurrent_ = 0;
    int stalled_ = 0;
};

class TrackingTest : public NativeTestBase {
protected:
    void SetUp() override {
        NativeTestBase::SetUp();  // the start-up's once-per-process steps run again for this engine
        fake->SetAnswer(105, "device-00000a");
        // Not the first launch unless a test says so.
        engine::PlayerPrefs::SetInt(CopperHearthHelper::INSTALL_KEY, 1);
        // Consent settled (the start-up probe found the consent scene not needed) unless a
        // test says otherwise.
        GdprInit::GDPRChecked = true;
        SettingReader::ScriptableObject()->CopperHearthBaseUrl = server.Base();
    }
    void TearDown() override {
        server.Stop();
        CopperHearthHelper::ResetStatics();
        AdsManager::Reset();
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        NativeTestBase::TearDown();
    }

    void StartClient() { CopperHearthHelper::Init("1215", TrackingServer::kKey); }

    static void SetOnline(bool online) {
        engine::Application::SetInternetReachability(online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                            : engine::NetworkReachability::NotReachable);
    }

    // One frame that leaves the real-time clock alone: however many frames an answer
    // takes to arrive, no request times out and no back-off ends unless a test moves the
    // clock.
    static void Pump() {
        engine::Engine::Frame(1.f / 60.f);
        std::this_thread::yield();
    }

    // Runs frames until the condition holds; bounded by real time, never sleeping.
    template <class Fn>
    bool StepUntil(Fn done, double seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Pump();
        }
        return true;
    }

    // The client has no request waiting for an answer and no batch in flight.
    static bool ClientIdle() {
        return CopperHearthHelper::Instance && CopperHearthHelper::Instance->InFlightCount() == 0 &&
               !CopperHearthHelper::Instance->IsSendIng;
    }

    // Frames without a condition, for checks that nothing more happens.
    void Frames(int frames) {
        for (int i = 0; i < frames; ++i) Pump();
    }

    // The queued events as parsed records, oldest first.
    static std::vector<engine::Json> QueuedRecords() {
        std::vector<engine::Json> out;
        for (const auto& e : VHBrokenNetworkLog::jsonList) {
            auto array = engine::Json::parse("[" + e.json + "]");
            for (auto& r : array) out.push_back(r);
        }
        return out;
    }

    TrackingServer server;
};
