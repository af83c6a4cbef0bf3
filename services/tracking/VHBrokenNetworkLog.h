#pragma once
// The partner tracker's offline queue: events texts that could not be delivered yet,
// oldest first, kept in the preference store under "VHJsonName" (a JSON array of texts;
// the older "+++"-joined form is read once and rewritten). It lives on a child object of
// the tracking client. While the network is reachable it hands the head of the queue to
// the resend callback, one request at a time, and removes texts only once the callback
// reports them settled (delivered, or refused for good); after a failure it waits, twice
// as long each time up to a minute, before it tries again. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

class VHBrokenNetworkLog : public engine::Component {
public:
    // The callback reports true once the text is settled, false when it must stay queued.
    using Done = std::function<void(bool settled)>;
    using ResendFn = std::function<void(const std::string& json, Done done)>;

    static constexpr const char* VHKeyName = "VHJsonName";
    static constexpr std::size_t SaveMaxNum = 3000;
    // Queued texts joined into one replay request.
    static constexpr std::size_t SendNumPer = 5;
    // Real-clock seconds of the first wait after a failed replay, and the longest wait.
    static constexpr double FirstBackoff = 2.0;
    static constexpr double MaxBackoff = 60.0;

    struct Entry {
        std::uint64_t id = 0;
        std::string json;
    };

    static inline engine::Ref<VHBrokenNetworkLog> Inst;
    static inline std::deque<Entry> jsonList;
    static inline ResendFn Resend;

    static void Init(engine::Transform* parent, ResendFn resend);
    static void AddNewLog(const std::string& json);
    // Hands the text to the resend callback unless the error is "400 Bad Request".
    static void AddNewLog(const std::string& error, const std::string& json);
    static void Save();
    // The server just failed a live send: the replay waits before it asks again.
    static void BackOff();
    static std::size_t Count() { return jsonList.size(); }
    // Reads a stored queue text in either form into texts, oldest first.
    static std::deque<std::string> ParseStored(const std::string& stored);

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool pause) override;
    void OnDestroy() override;

    // Tests: every static back to its start value.
    static void ResetStatics();

private:
    static inline std::uint64_t nextId_ = 1;
    static inline bool replaying_ = false;
    static inline double nextAttempt_ = 0;
    static inline double backoff_ = 0;
};
