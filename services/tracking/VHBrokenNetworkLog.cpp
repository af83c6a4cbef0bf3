/*
 * Keeps undelivered texts in a static queue mirrored to PlayerPrefs and replays them from Update.
 * Init creates the host object, whose Awake loads the stored queue; AddNewLog with one argument
 * appends to it. Update joins the oldest entries into one request and passes Resend a callback,
 * which either erases exactly those entries or calls BackOff. The queue and the retry state are
 * static, so they can be used before a component exists and must be reset when it goes.
 */
#include "services/tracking/VHBrokenNetworkLog.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/storage/PlayerPrefs.h"

ENGINE_REGISTER_COMPONENT(VHBrokenNetworkLog, engine::Component) {}

namespace {

constexpr const char* kOldSeparator = "+++";

bool Reachable() { return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable; }

}  // namespace

void VHBrokenNetworkLog::Init(engine::Transform* parent, ResendFn resend) {
    // A second call while an instance lives changes nothing, so its resend callback is dropped
    // too.
    if (Inst) return;
    Resend = std::move(resend);
    auto* go = engine::GameObject::Create("");
    if (parent) go->transform()->SetParent(parent, false);
    go->AddComponent<VHBrokenNetworkLog>();
}

std::deque<std::string> VHBrokenNetworkLog::ParseStored(const std::string& stored) {
    std::deque<std::string> out;
    if (!stored.empty() && stored.front() == '[') {
        try {
            const auto array = engine::Json::parse(stored);
            if (array.is_array()) {
                for (const auto& item : array) {
                    if (item.is_string() && !item.get<std::string>().empty()) out.push_back(item.get<std::string>());
                }
                return out;
            }
        } catch (const std::exception& e) {
            // Not the array form after all: read it as the joined form, so nothing is lost.
            engine::Debug::LogWarning(std::string("VHBrokenNetworkLog: stored queue is not a JSON array: ") + e.what());
        }
    }
    std::size_t start = 0;
    const std::size_t sepLen = std::char_traits<char>::length(kOldSeparator);
    // Empty pieces are skipped: "a+++b" gives "a" and "b", and "a+++" leaves start equal to the
    // size, where find returns npos and the loop ends with just "a".
    while (start <= stored.size()) {
        const std::size_t at = stored.find(kOldSeparator, start);
        const std::size_t end = at == std::string::npos ? stored.size() : at;
        if (end > start) out.push_back(stored.substr(start, end - start));
        if (at == std::string::npos) break;
        start = at + sepLen;
    }
    return out;
}

void VHBrokenNetworkLog::Awake() {
    Inst = this;
    for (auto& text : ParseStored(engine::PlayerPrefs::GetString(VHKeyName, ""))) {
        jsonList.push_back(Entry{nextId_++, std::move(text)});
    }
}

void VHBrokenNetworkLog::AddNewLog(const std::string& json) {
    if (json.empty()) return;
    while (jsonList.size() >= SaveMaxNum) jsonList.pop_front();
    jsonList.push_back(Entry{nextId_++, json});
    // Without an instance the stored queue may not have been loaded yet, and saving now would
    // overwrite it with the entries in memory.
    if (Inst) Save();
}

void VHBrokenNetworkLog::AddNewLog(const std::string& error, const std::string& json) {
    if (error == "400 Bad Request") return;
    // The outcome is ignored, so this overload itself neither queues the text nor starts a wait.
    if (Resend) Resend(json, [](bool) {});
}

void VHBrokenNetworkLog::Save() {
    auto array = engine::Json::array();
    for (const auto& e : jsonList) array.push_back(e.json);
    engine::PlayerPrefs::SetString(VHKeyName, array.dump());
    engine::PlayerPrefs::Save();
}

void VHBrokenNetworkLog::Update() {
    if (jsonList.empty() || replaying_ || !Resend || !Reachable()) return;
    const double now = engine::RealClock::Now();
    if (now < nextAttempt_) return;

    // The head of the queue, up to SendNumPer texts, as one request.
    std::vector<std::uint64_t> ids;
    std::string events;
    for (const auto& e : jsonList) {
        if (ids.size() >= SendNumPer) break;
        // Ids are remembered instead of positions because AddNewLog can drop entries from the
        // front while the request is open.
        ids.push_back(e.id);
        if (!events.empty()) events += ",";
        events += e.json;
    }
    // Set before the call, because Resend may run the callback at once; setting it afterwards
    // would leave it true and block further replays.
    replaying_ = true;
    engine::Ref<VHBrokenNetworkLog> self(this);
    Resend(events, [self, ids](bool settled) {
        // A queue that went away meanwhile (client destroyed) has nothing left to settle.
        if (!self) return;
        replaying_ = false;
        if (!settled) {
            BackOff();
            return;
        }
        backoff_ = 0;
        nextAttempt_ = 0;
        // Only the texts of this request; some may have been pushed out by the cap meanwhile.
        std::erase_if(jsonList, [&ids](const Entry& e) { return std::find(ids.begin(), ids.end(), e.id) != ids.end(); });
        Save();
    });
}

void VHBrokenNetworkLog::BackOff() {
    // Repeated failures wait 2, 4, 8, 16, 32 and then 60 seconds, the doubled 64 being capped; a
    // settled replay returns backoff_ to 0.
    backoff_ = backoff_ <= 0 ? FirstBackoff : std::min(backoff_ * 2, MaxBackoff);
    nextAttempt_ = engine::RealClock::Now() + backoff_;
}

void VHBrokenNetworkLog::OnApplicationPause(bool pause) { Save(); }

void VHBrokenNetworkLog::OnDestroy() {
    // The save has to precede the clear, or an empty array would replace the stored queue. The
    // clear in turn keeps a later Awake from appending the stored texts to the same ones still in
    // memory.
    Save();
    if (Inst.get() == this) Inst = nullptr;
    jsonList.clear();
    Resend = nullptr;
    replaying_ = false;
}

void VHBrokenNetworkLog::ResetStatics() {
    Inst = nullptr;
    jsonList.clear();
    Resend = nullptr;
    nextId_ = 1;
    replaying_ = false;
    nextAttempt_ = 0;
    backoff_ = 0;
}
