#pragma once
// The config server client: one POST to "/getconf" for the game's configuration, whose
// general values become preferences and whose stage descriptions are kept by id. A failed
// round is asked again twice, one second apart; a later round starts afresh. Main thread.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

struct LevelResources {
    std::string url;
    int compressed = 0;
    std::string md5;  // 32 lower-case hex digits
};

struct WebApiLevelConfig {
    int id = 0;
    std::string min_app_version;
    std::vector<LevelResources> resources;
};

class WebResDataManager {
public:
    static inline std::map<int, std::string> LevelResDic;
    static void AddLevelRes(int id, const std::string& json) { LevelResDic[id] = json; }
    static std::string GetLevelRes(int id);
    static void ClearRes() { LevelResDic.clear(); }
};

class WebApi : public engine::Component {
public:
    static inline WebApi* Inst = nullptr;
    static inline std::string url;  // the config server's base address (a setting)
    static constexpr const char* getconfig = "/getconf";
    static constexpr int MaxLoadNum = 2;
    // Preference prefix reserved for level configurations; no operation uses it.
    static constexpr const char* level_config = "level_config_";
    // Failed or retried replies of the running round.
    int LoadNum = 0;

    void Awake() override;
    void OnDestroy() override;

    static void GetConfig();
    static std::optional<WebApiLevelConfig> GetWebApiLevelConfig(int id, int loadType, int branchCode);
    static std::optional<WebApiLevelConfig> ParseLevelConfig(const std::string& json);
    // The request body: the app's real version travels as "vname".
    static std::string RequestBody();

    static int GetDownloadStageCount();
    static int GetMinStageReserver();
    static int GetVersionType();
    static int GetVersionUpType();
    static std::string GetDownAppURL();
    static int GetMaxLevel();
    static std::string GetPackageName() { return "com.ploom.marrowvale"; }
    static std::string GetConfVersion() { return "0"; }

    // "1.2.10" against "1.3.0", part by part as numbers; -1, 0 or 1.
    static int CompareVersions(const std::string& a, const std::string& b);

private:
    void HandleReply(long status, const std::string& error, const std::string& text);
    void RetryRule();
    engine::Routine RetryLater();
};
