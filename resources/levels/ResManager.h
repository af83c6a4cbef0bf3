#pragma once
// Levels delivered as bundles by the config server: each level's description names its
// bundle's address and MD5; bundles are kept under "<persistent data>/Res/<md5>", checked
// by MD5 before they are stored, and handed to the callers as open bundles. One download
// at a time from a queue; a failed download is tried again after a pause that grows, at
// most ReloadNum times. Main thread.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/bundle/AssetBundle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Prefab.h"
#include "resources/levels/WebApi.h"

class ResManager : public engine::Component {
public:
    enum class FailedType { NetNotReachable = 0, LoadFailed = 1, LowVersion = 2 };
    enum class LoadResType { Main = 0, Branch = 1, Other = 2 };
    enum class BranchCode { None = 0 };

    using SuccessCallback = std::function<void(int, std::shared_ptr<engine::AssetBundle>)>;
    using LoadingCallback = std::function<void(float)>;
    using FailedCallback = std::function<void(FailedType)>;

    struct ResItem {
        std::optional<WebApiLevelConfig> config;
        std::string name;
        std::vector<SuccessCallback> SuccessCall;
        std::vector<LoadingCallback> LoadingCall;
        std::vector<FailedCallback> FailedCall;
        int loadNum = 0;
        bool CheakLoadNext = false;
        LoadResType loadType = LoadResType::Main;
        BranchCode branchCode = BranchCode::None;

        void SetMD5() const;
        static std::string GetMD5(int id);
    };

    static inline ResManager* Inst = nullptr;
    static inline std::function<void()> InitSuccessCall;
    static inline std::function<void()> InitFaildCall;
    static inline std::function<void(const std::string&)> VH_LoadStart;
    static inline std::function<void(const std::string&)> VH_LoadFaild;
    static inline std::function<void(const std::string&)> VH_LoadSuccess;
    static inline bool IsInit = false;
    static inline bool IsReady = false;
    static constexpr int ReloadNum = 10;
    static constexpr int MaxBuiltInLevelID = 2;
    static constexpr const char* BuiltInLevelName = "Room/stage";
    // Seconds before the n-th retry of a download: RetryDelaySeconds * n.
    static inline float RetryDelaySeconds = 1.f;

    std::map<std::string, std::shared_ptr<engine::AssetBundle>> loadResList;
    // The download loop runs (a download, or the pause before a retry).
    bool IsLoading = false;
    std::deque<ResItem> ServerloadList;
    std::vector<ResItem> WaitLoadList;

    static void Init(std::function<void()> success, std::function<void()> failed, std::function<void(const std::string&)> loadStart,
                     std::function<void(const std::string&)> loadFailed, std::function<void(const std::string&)> loadSuccess);
    static void LoadRes(int id, bool loadNext, LoadResType type, BranchCode branch, SuccessCallback success, LoadingCallback loading,
                        FailedCallback failed);
    static bool CheakAndLoad(int id, bool loadNext, LoadResType type, BranchCode branch, SuccessCallback success, LoadingCallback loading,
                             FailedCallback failed);
    static std::shared_ptr<engine::Prefab> LoadBuiltInLevel(int id);
    static bool IsBuiltInLevel(int id) { return id < 3; }
    static void FreeLoadRes(int id);
    // Hands a level's bundle to a callback half a second of game time later; run it on a
    // component of the caller's.
    static engine::Routine SendSucessCall(SuccessCallback callback, int id, std::shared_ptr<engine::AssetBundle> bundle);
    static void ConfigIsReady();
    static void InitFaild();
    // The cache file of a level bundle; none when the MD5 is not 32 hex digits (the name
    // comes from the server and must not leave the folder).
    static std::optional<std::string> CachePath(const std::string& md5);

    // Tests: the class-wide state back to its start values (call once the engine has shut
    // down).
    static void Reset();

    void Awake() override { Inst = this; }
    void OnDestroy() override;

private:
    engine::Routine LoadWebRes();
    void LoadNextRes();
    void LoadLocalRes(ResItem& item);
    static bool IsCached(const ResItem& item);
    static void LoadNextIDRes(int id, LoadResType type, BranchCode branch);
};
