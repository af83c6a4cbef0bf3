/*
 * Fetches the game's configuration from the config server, spreads the reply over preferences and
 * a per-level table of JSON text, and tells ResManager whether start-up can go on. Awake sends the
 * first request; HandleReply either stores the values and reports ready, or passes to RetryRule,
 * whose coroutine calls GetConfig again. Level descriptions stay unparsed until
 * GetWebApiLevelConfig is asked for one. LoadNum carries the retry count from one reply to the
 * next and returns to 0 when a round ends.
 */
#include "resources/levels/WebApi.h"

#include <sstream>

#include "engine/app/Application.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/network/WebRequest.h"
#include "engine/scene/TypeRegistry.h"
#include "gamedata/GameSetting.h"
#include "resources/levels/NetWorkListen.h"
#include "resources/levels/ResManager.h"

ENGINE_REGISTER_COMPONENT(WebApi, engine::Component) {}

namespace {

// An integer given as a number or as numeric text.
std::optional<long long> IntOf(const engine::Json& j) {
    // A fractional number such as 3.0 is no integer here and gives nullopt.
    if (j.is_number_integer()) return j.get<long long>();
    if (j.is_string()) {
        try {
            // The whole text must be numeric: for "12ab" stoll reads 12 but used is 2 of 4, so it
            // is rejected. Empty text and values beyond long long make stoll throw, which also
            // ends in nullopt.
            std::size_t used = 0;
            const long long v = std::stoll(j.get<std::string>(), &used);
            if (used == j.get<std::string>().size()) return v;
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

}  // namespace

std::string WebResDataManager::GetLevelRes(int id) {
    auto it = LevelResDic.find(id);
    if (it != LevelResDic.end()) return it->second;
    engine::Debug::LogWarning("fail to find level res path, levelId " + std::to_string(id));
    return {};
}

void WebApi::Awake() {
    Inst = this;
    GetConfig();
}

void WebApi::OnDestroy() {
    // A newer instance may have taken Inst over already; its pointer must survive the old one's
    // destruction.
    if (Inst == this) Inst = nullptr;
}

std::string WebApi::RequestBody() {
    engine::Json body = {{"appid", GetPackageName()}, {"channel", "OPPO_H5"}, {"vname", engine::Application::version()},
                         {"ugroup", 1010}, {"cversion", -999}};
    return body.dump();
}

void WebApi::GetConfig() {
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        engine::Debug::Log("<color=red>未连接网络</color>");
        // Being offline spends no retry: the round ends here, with the listener opened and the
        // failure reported at once.
        NetWorkListen::Open();
        ResManager::InitFaild();
        return;
    }
    if (!Inst) return;
    const std::string address = url + getconfig;
    const std::string body = RequestBody();
    engine::Debug::Log(body);
    engine::Debug::Log("访问服务器 " + address);
    auto request = engine::WebRequest::Post(address, body, "application/json");
    request->SetTimeout(30);
    // The reply can arrive after the component is gone, so it is looked up again through the Ref
    // and dropped if nothing is left.
    engine::Ref<WebApi> self = Inst;
    request->Send([self, request](engine::WebRequest& r) {
        if (WebApi* api = self.get()) api->HandleReply(r.responseCode(), r.error(), r.text());
    });
}

void WebApi::HandleReply(long status, const std::string& error, const std::string& text) {
    if (!error.empty() || status >= 400) {
        engine::Debug::LogError("url : " + url + getconfig + " ------------Post error is :" + (error.empty() ? std::to_string(status) : error));
        RetryRule();
        return;
    }
    engine::Debug::Log("---------Post request successed:" + text);
    engine::Json reply;
    try {
        reply = engine::Json::parse(text);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("WebApi: the reply is not JSON: ") + e.what());
        RetryRule();
        return;
    }
    // Stays empty when the reply is no object or its rt is not an integer; neither branch below is
    // then taken.
    const auto rt = reply.is_object() && reply.contains("rt") ? IntOf(reply["rt"]) : std::nullopt;
    // An rt of 9 counts as a failed request and uses up a retry, though the transport succeeded.
    if (rt && *rt == 9) {
        RetryRule();
        return;
    }
    // Any other reply stores nothing but still reaches ConfigIsReady below, so the game goes on
    // with the preferences and level table it already had.
    if (rt && *rt == 0 && reply.contains("conf") && reply["conf"].is_object()) {
        const engine::Json& conf = reply["conf"];
        // Writes a preference only when the member holds an integer; otherwise the value of an
        // earlier reply stays in place.
        auto storeInt = [](const engine::Json& parent, const char* member, const char* key) {
            if (parent.is_object() && parent.contains(member)) {
                if (auto v = IntOf(parent[member])) GameSetting::SetConfig(key, static_cast<int>(*v));
            }
        };
        const engine::Json general = conf.value("general", engine::Json::object());
        storeInt(general, "download_stage_count", "download_stage_count");
        storeInt(general, "min_stage_reserve", "min_stage_reserve");
        const engine::Json version = conf.value("version", engine::Json::object());
        storeInt(version, "type", "versionType");
        if (version.contains("type") && IntOf(version["type"]).value_or(0) == 1) {
            storeInt(version, "forced", "forced");
            if (version.contains("url") && version["url"].is_string()) GameSetting::SetConfig("downUrl", version["url"].get<std::string>());
        }
        // Cleared only once a usable conf has arrived, so levels the server no longer lists
        // disappear while a failed round leaves the table alone.
        WebResDataManager::ClearRes();
        int below2000 = 0;
        const engine::Json stages = conf.value("stages", engine::Json::object());
        for (const auto& stage : stages.value("main", engine::Json::array())) {
            auto id = stage.contains("id") ? IntOf(stage["id"]) : std::nullopt;
            if (!id) continue;
            WebResDataManager::AddLevelRes(static_cast<int>(*id), stage.dump());
            if (*id < 2000) ++below2000;
        }
        // This is a count of entries, not the highest id: stages 1, 2 and 2001 store 2.
        GameSetting::SetConfig("max_level", below2000);
    }
    LoadNum = 0;
    ResManager::ConfigIsReady();
}

// Allows two retries after the first request, so a round sends at most three: LoadNum goes 0, 1,
// 2, and the third failure ends it. The outcome then depends on the "cversion" preference: unset
// or -999 reports failure, any other value lets start-up continue.
void WebApi::RetryRule() {
    if (LoadNum < MaxLoadNum) {
        ++LoadNum;
        StartCoroutine(RetryLater());
        return;
    }
    // The round is over; a later request (the network listener, a new start) begins anew.
    LoadNum = 0;
    if (GameSetting::GetConfig_Int("cversion", -999) == -999) ResManager::InitFaild();
    else ResManager::ConfigIsReady();
}

engine::Routine WebApi::RetryLater() {
    co_await engine::WaitForSecondsRealtime{1.f};
    GetConfig();
}

// Absent members fall back to 0, empty text or an empty list, while a member of the wrong type
// throws and makes the whole description nullopt.
std::optional<WebApiLevelConfig> WebApi::ParseLevelConfig(const std::string& json) {
    if (json.empty()) return std::nullopt;
    try {
        const engine::Json j = engine::Json::parse(json);
        WebApiLevelConfig c;
        c.id = static_cast<int>(IntOf(j.value("id", engine::Json())).value_or(0));
        c.min_app_version = j.value("min_app_version", std::string());
        for (const auto& r : j.value("resources", engine::Json::array())) {
            c.resources.push_back({r.value("url", std::string()), static_cast<int>(IntOf(r.value("compressed", engine::Json())).value_or(0)),
                                   r.value("md5", std::string())});
        }
        return c;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("WebApi: cannot read a level description: ") + e.what());
        return std::nullopt;
    }
}

// The loadType numbers match ResManager::LoadResType. For id 12, type 1 with branch 0 reads
// "level_branch_None_12", and with branch 3 "level_branch_3_12". An unknown type or a missing
// entry leaves the text empty, which parses to nullopt.
std::optional<WebApiLevelConfig> WebApi::GetWebApiLevelConfig(int id, int loadType, int branchCode) {
    std::string json;
    if (loadType == 0) json = WebResDataManager::GetLevelRes(id);
    else if (loadType == 1) json = GameSetting::GetConfig("level_branch_" + std::string(branchCode == 0 ? "None" : std::to_string(branchCode)) + "_" + std::to_string(id), "");
    else if (loadType == 2) json = GameSetting::GetConfig("resource_config_" + std::to_string(id), "");
    return ParseLevelConfig(json);
}

// The defaults in these getters apply until a reply has stored the value.
int WebApi::GetDownloadStageCount() { return GameSetting::GetConfig_Int("download_stage_count", 3); }
int WebApi::GetMinStageReserver() { return GameSetting::GetConfig_Int("min_stage_reserve", 3); }
int WebApi::GetVersionType() { return GameSetting::GetConfig_Int("versionType", 0); }
int WebApi::GetVersionUpType() { return GameSetting::GetConfig_Int("forced", 0); }
std::string WebApi::GetDownAppURL() { return GameSetting::GetConfig("downUrl", "0"); }
int WebApi::GetMaxLevel() { return GameSetting::GetConfig_Int("max_level", 0); }

int WebApi::CompareVersions(const std::string& a, const std::string& b) {
    auto parts = [](const std::string& v) {
        std::vector<long long> out;
        std::stringstream s(v);
        std::string part;
        while (std::getline(s, part, '.')) {
            long long n = 0;
            for (char c : part) {
                // Digits are read up to the first other character, so "10b" counts as 10 and an
                // empty part as 0.
                if (c < '0' || c > '9') break;
                n = n * 10 + (c - '0');
                // Stops long digit runs before they can overflow.
                if (n > 1000000000LL) break;
            }
            out.push_back(n);
        }
        return out;
    };
    const auto x = parts(a), y = parts(b);
    for (std::size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
        // The shorter version is padded with zeros, so "1.2" equals "1.2.0", while "1.10" is above
        // "1.9" because 10 is compared with 9.
        const long long p = i < x.size() ? x[i] : 0, q = i < y.size() ? y[i] : 0;
        if (p != q) return p < q ? -1 : 1;
    }
    return 0;
}
