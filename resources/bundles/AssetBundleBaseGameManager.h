#pragma once
// Base of the two bundle managers: one resource pack at a time, brought into writable
// storage on launch (first-run copy), described by its main manifest, resources manifest
// and package list, and loaded from by asset path. T is the concrete manager; each T has
// its own class-wide state. Main thread; the routines run on the manager's component.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "base/FileHelper.h"
#include "base/MonoSingleton.h"
#include "base/SettingReader.h"
#include "base/TypeName.h"
#include "engine/app/Application.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/network/WebRequest.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/scene/Scene.h"
#include "resources/bundles/AssetBundleCommon.h"
#include "resources/bundles/AssetBundleTaskDownloader.h"
#include "resources/bundles/Promise.h"
#include "resources/bundles/emErrorCode.h"

// Opens a bundle of the current sub-game pack, else of the main app's pack (the managers
// look in both, sub-game first). Null when neither has it.
std::shared_ptr<engine::AssetBundle> OpenBundleOfAnyPack(const std::string& bundle);

template <class T>
class AssetBundleBaseGameManager : public MonoSingleton<T> {
public:
    using Bundle = std::shared_ptr<engine::AssetBundle>;
    using RetryDialog = std::function<void(std::function<void(bool)>)>;

    std::string GamePackName;
    std::uint32_t Version = 0;
    bool IsReady = false;
    bool IsLaunching = false;
    emErrorCode ErrorCode = emErrorCode::None;
    std::shared_ptr<engine::AssetBundleManifest> MainManifest;
    std::shared_ptr<::ResourcesManifest> ResourcesManifest;
    std::shared_ptr<::ResourcesPackages> ResourcesPackages;

    // Bundles holding scenes, by name; the bundle of the scene being loaded.
    static inline std::map<std::string, Bundle> sceneAssetBundleDic;
    static inline RetryDialog OnClickRetry;
    static inline int MAX_RETRY_COUNT = 2;
    static inline Bundle currentSceneAssetBundle;

    // Tests: the class-wide state back to its start values (call once the engine has shut
    // down, so no manager or routine of T is left).
    static void ResetStatics() {
        sceneAssetBundleDic.clear();
        OnClickRetry = nullptr;
        MAX_RETRY_COUNT = 2;
        currentSceneAssetBundle.reset();
        WEB_WAIT_SECONDS = 30.f;
    }

    bool IsFailed() const { return ErrorCode != emErrorCode::None; }
    std::string ResRoot() const { return assetbundle::Common::PATH() + "/" + assetbundle::Common::Lower(GamePackName) + "/"; }
    static std::string IsCacheClearedKey() { return "IsCleared_" + engine::Application::version(); }
    std::string IsCopiedAllInitialFilesKey() const { return GamePackName + "_CopyAllInitialFiles_IsFinished"; }
    std::string CopiedVersionKey() const { return "Copied_Version_" + GamePackName; }

    virtual void Launch() {}

    bool WaitForLaunch() const { return IsReady || IsFailed(); }
    bool LaunchAndWait() {
        if (WaitForLaunch()) return true;
        if (!IsLaunching) Launch();
        return false;
    }

    void Error(emErrorCode code, const std::string& message) {
        ErrorCode = code;
        std::string line = std::string("[AssetBundleError] - ") + emErrorCodeName(code);
        if (!message.empty()) line += "\n" + message;
        engine::Debug::LogWarning(line);
    }

    // The launch routine: compare the installed manifest with the packaged one, copy the
    // packaged files when needed, then read the pack's description files.
    engine::Routine Preprocess(bool isSkipAssetBundle) {
        namespace fs = std::filesystem;
        using assetbundle::Common;
        const std::string pack = Common::Lower(GamePackName);
        FileHelper::ConfirmDirectory(ResRoot());
        const std::string installed = Common::GetFileFullName("ResourcesManifest.cfg", pack);
        std::shared_ptr<::ResourcesManifest> current;
        std::shared_ptr<::ResourcesManifest> packaged;
        std::error_code ec;
        bool copy = false;
        if (!fs::exists(installed, ec)) {
            copy = true;
        } else {
            const std::string check = Common::GetLaunchCheckFileFullName("ResourcesManifest.cfg", pack);
            co_await Common::StartCopyFile(Common::GetInitialFileFullName("ResourcesManifest.cfg", pack), check);
            packaged = ::ResourcesManifest::Load(check);
            if (packaged) {
                current = ::ResourcesManifest::Load(installed);
                copy = DecideCopy(current.get(), *packaged);
            }
            fs::remove(check, ec);
        }
        if (copy) {
            auto ok = std::make_shared<bool>(false);
            co_await CopyAllInitialFiles(packaged, isSkipAssetBundle, ok);
            if (*ok) {
                // The copy installed new description files: read those, not the old ones.
                current.reset();
            } else if (!current) {
                Error(emErrorCode::CopyFilesFailed, GamePackName + " Can't copy the packaged files!");
            } else {
                engine::Debug::LogError(GamePackName + " Can't copy the packaged files, the installed pack stays in use");
            }
        }
        if (IsFailed() || !PreprocessFinished(current)) engine::Debug::LogError(GamePackName + "  assetbundle manager Launch Fail!");
    }

    // The copy of the packaged files into the pack's folder. Everything is copied into a
    // staging folder first and moved into place once complete, the description files
    // last, so a failed or interrupted copy leaves the earlier install whole. ok tells
    // whether the copy completed.
    engine::Routine CopyAllInitialFiles(std::shared_ptr<::ResourcesManifest> packaged, bool isSkipAssetBundle,
                                        std::shared_ptr<bool> ok) {
        namespace fs = std::filesystem;
        using assetbundle::Common;
        engine::Debug::Log(GamePackName + "  Start => CopyAllInitialFiles");
        engine::PlayerPrefs::SetInt(IsCopiedAllInitialFilesKey(), 0);
        const std::string pack = Common::Lower(GamePackName);
        const std::string staging = Common::PATH() + "/.staging/" + pack + "/";
        std::error_code ec;
        fs::remove_all(staging, ec);
        std::vector<std::string> staged;  // names copied into the staging folder, in order

        auto copyOne = [&](const std::string& name) -> engine::Routine {
            return Common::StartCopyFile(Common::GetInitialFileFullName(name, pack), staging + name, ok);
        };
        for (const char* name : Common::MAIN_CONFIG_NAME_ARRAY) {
            if (Common::GetInitialFileFullName(name, pack) == Common::GetFileFullName(name, pack)) continue;
            co_await copyOne(name);
            if (!*ok) co_return;
            staged.push_back(name);
        }
        if (!packaged) {
            const std::string manifest = std::find(staged.begin(), staged.end(), "ResourcesManifest.cfg") != staged.end()
                                             ? staging + "ResourcesManifest.cfg"
                                             : Common::GetFileFullName("ResourcesManifest.cfg", pack);
            packaged = ::ResourcesManifest::Load(manifest);
            if (!packaged) {
                engine::Debug::LogWarning(GamePackName + "  Can't load ResourcesManifest file!");
                *ok = false;
                co_return;
            }
        }
        auto settings = SettingReader::ScriptableObject();
        const bool hotFix = settings ? settings->IsNeedHotFix : true;
        const bool copyBundles = !isSkipAssetBundle && hotFix;
        if (copyBundles) {
            engine::Debug::Log(GamePackName + "   => CopyAllInitialFiles : copy assetbundle");
            for (const auto& [key, info] : packaged->RawData.AssetBundles) {
                const std::string bundle = info.Name();
                if (Common::Lower(bundle).rfind(pack, 0) != 0) continue;
                engine::Debug::Log(GamePackName + "    => CopyAllInitialFiles : " + bundle);
                FileHelper::ConfirmDirectory(fs::path(Common::GetFileFullName(bundle, pack)).parent_path().string());
                if (settings && settings->IsRealtimeHotFix) {
                    co_await engine::NextFrame{};
                    continue;
                }
                co_await copyOne(bundle);
                if (!*ok) co_return;
                staged.push_back(bundle);
            }
        }
        // Bundles first, then "AssetBundle" and the resources manifest.
        std::stable_partition(staged.begin(), staged.end(), [](const std::string& n) {
            return n != Common::MAIN_CONFIG_NAME_ARRAY[0] && n != Common::MAIN_CONFIG_NAME_ARRAY[1];
        });
        for (const auto& name : staged) {
            const std::string target = Common::GetFileFullName(name, pack);
            FileHelper::ConfirmDirectory(fs::path(target).parent_path().string());
            fs::rename(staging + name, target, ec);
            if (ec) {
                engine::Debug::LogError(GamePackName + " => CopyAllInitialFiles : cannot install " + name);
                *ok = false;
                co_return;
            }
        }
        fs::remove_all(staging, ec);
        engine::PlayerPrefs::SetInt(IsCopiedAllInitialFilesKey(), 1);
        if (copyBundles) engine::PlayerPrefs::SetString(CopiedVersionKey(), engine::Application::version());
        engine::Debug::Log(GamePackName + " => CopyAllInitialFiles End");
        *ok = true;
    }

    bool PreprocessFinished(std::shared_ptr<::ResourcesManifest> current) {
        const std::string pack = assetbundle::Common::Lower(GamePackName);
        MainManifest = assetbundle::Common::LoadMainManifest(pack);
        if (!MainManifest) {
            Error(emErrorCode::LoadMainManifestFailed, GamePackName + " Can't load MainManifest file!");
            return false;
        }
        ResourcesManifest = current ? current : assetbundle::Common::LoadResourcesManifest(pack);
        if (!ResourcesManifest) {
            Error(emErrorCode::LoadResourcesManiFestFailed, GamePackName + " Can't load ResourcesInfo file!");
            return false;
        }
        ResourcesPackages = assetbundle::Common::LoadResourcesPackages(pack);
        Version = ResourcesManifest->RawData.Version;
        IsReady = ErrorCode == emErrorCode::None;
        IsLaunching = false;
        engine::Debug::Log(GamePackName + " AssetbundleSubGameManager launch finish:" + pack);
        return true;
    }

    // --- web launch: the pack's folder reached through web requests ---

    // Seconds a web launch or a network wait goes on before it ends with an error.
    static inline float WEB_WAIT_SECONDS = 30.f;

    // Reads the two manifests through web requests; a failure ends the launch as Failed
    // with the manifest's error code (a retry dialog, when set, is asked first).
    engine::Routine PreloadInitialFiles() {
        co_await LoadMainManifest();
        if (!MainManifest) {
            engine::Debug::LogError("Not Main AssetBundle Loaded");
            if (!IsFailed()) Error(emErrorCode::LoadMainManifestFailed, GamePackName + " Can't load MainManifest file!");
            co_return;
        }
        co_await LoadResourcesManifest();
        if (!ResourcesManifest) {
            engine::Debug::LogError("Not ResourcesManifest Loaded");
            if (!IsFailed()) Error(emErrorCode::LoadResourcesManiFestFailed, GamePackName + " Can't load ResourcesInfo file!");
            co_return;
        }
        ResourcesPackages = assetbundle::Common::LoadResourcesPackages("mainapp");
        Version = ResourcesManifest->RawData.Version;
        IsReady = ErrorCode == emErrorCode::None;
        IsLaunching = false;
    }

    // Fetches ResRoot + "AssetBundle" as a bundle; on a failure other than 404 the retry
    // dialog may ask for another try, one at a time.
    engine::Routine LoadMainManifest() {
        const std::string path = ResRoot() + "AssetBundle";
        for (;;) {
            auto bytes = std::make_shared<std::string>();
            auto outcome = std::make_shared<int>(-1);
            co_await FetchOnce(path, bytes, outcome);
            if (*outcome == 0) {
                auto bundle = engine::AssetBundle::LoadFromMemory(std::move(*bytes));
                if (bundle) {
                    MainManifest = engine::AssetBundleManifest::FromBundle(*bundle);
                    bundle->Unload(false);
                }
                if (!MainManifest) engine::Debug::LogError("Unknown Error loading AssetBundle");
                co_return;
            }
            auto again = std::make_shared<bool>(false);
            if (*outcome != 404) co_await AskRetry(path, again);
            if (!*again) co_return;
        }
    }

    // Fetches ResRoot + "ResourcesManifest.cfg" as text, with the same retry rule.
    engine::Routine LoadResourcesManifest() {
        const std::string path = ResRoot() + "ResourcesManifest.cfg";
        for (;;) {
            auto text = std::make_shared<std::string>();
            auto outcome = std::make_shared<int>(-1);
            co_await FetchOnce(path, text, outcome);
            if (*outcome == 0) ResourcesManifest = ::ResourcesManifest::LoadContent(*text);
            if (ResourcesManifest || *outcome == 404) co_return;
            auto again = std::make_shared<bool>(false);
            co_await AskRetry(path, again);
            if (!*again) co_return;
        }
    }

    // Waits until the internet is reachable, asking the retry dialog when one is set; ends
    // after WEB_WAIT_SECONDS (unscaled) without network, with hasInput false.
    engine::Routine CheckNetwork() {
        using engine::Application;
        const double deadline = engine::Time::realtimeSinceStartup() + WEB_WAIT_SECONDS;
        while (Application::internetReachability() == engine::NetworkReachability::NotReachable) {
            if (engine::Time::realtimeSinceStartup() >= deadline) {
                engine::Debug::LogError(TypeNameOf<T>() + ": no network");
                hasInput = false;
                co_return;
            }
            if (OnClickRetry && !asking_) {
                asking_ = true;
                // The dialog may answer after this manager is gone.
                engine::Ref<T> self(static_cast<T*>(this));
                OnClickRetry([self](bool answer) {
                    engine::Debug::Log(std::string("Clicked: ") + (answer ? "True" : "False"));
                    if (T* manager = self.get()) manager->asking_ = false;
                });
            }
            co_await engine::NextFrame{};
        }
        hasInput = false;
    }

    bool hasInput = false;

    // --- loading ---

    // The asset of type A under its project path, or null while not ready or absent. The
    // first of its bundles that opens decides, even when it lacks the asset.
    template <class A>
    std::shared_ptr<A> LoadAsset(const std::string& asset) {
        return FromBundleOfAsset<std::shared_ptr<A>>(asset, "AssetBundleSubGameManager.LoadAsset is failed!\n",
                                                     [](const engine::AssetBundle& b, const std::string& path) { return b.LoadAsset<A>(path); });
    }
    std::shared_ptr<engine::Asset> LoadAsset(std::type_index type, const std::string& asset);

    // The engine's asynchronous load from the asset's bundle (opened now), or null.
    template <class A>
    std::shared_ptr<engine::AssetBundleRequest> LoadAssetAsync(const std::string& asset) {
        return LoadAssetAsync(typeid(A), asset);
    }
    std::shared_ptr<engine::AssetBundleRequest> LoadAssetAsync(std::type_index type, const std::string& asset);

    // The asset when one of its bundles is at hand; otherwise null, after handing its
    // bundles to the background fetch.
    template <class A>
    std::shared_ptr<A> TryLoadAsset(const std::string& asset, bool isClearExistedTasks);

    // A promise of the asset that fetches its bundle when needed; onClickRetry, when given,
    // is asked whether to try again after a failed fetch.
    template <class A>
    std::shared_ptr<Promise<std::shared_ptr<A>>> LoadAssetPromise(const std::string& asset, RetryDialog onClickRetry = nullptr,
                                                                  int retryCount = 0);
    std::shared_ptr<Promise<std::shared_ptr<engine::Asset>>> LoadAssetPromise(std::type_index type, const std::string& asset,
                                                                              RetryDialog onClickRetry = nullptr, int retryCount = 0);
    // The fetch of a bundle after its dependencies, as a promise.
    std::shared_ptr<Promise<Bundle>> LoadAssetBundleFromWebPromise(const std::string& bundle, int retryCount);

    // Writes the pack's store descriptors into its folder, unless the first one is there.
    engine::Routine UnbundleStoreFile();

    bool HasAsset(const std::string& asset) {
        if (!IsReady || GamePackName.empty()) return false;
        std::string path = assetbundle::Common::Lower(asset);
        auto names = FindAllAssetBundleNameByAsset(path);
        const std::string pack = assetbundle::Common::Lower(GamePackName);
        return names && std::any_of(names->begin(), names->end(), [&](const std::string& n) { return n.find(pack) != std::string::npos; });
    }

    virtual Bundle LoadAssetBundle(const std::string& bundle) { return LoadAssetBundle(bundle, "mainapp", ""); }

    Bundle LoadAssetBundle(const std::string& bundle, const std::string& subapp, const std::string& assetName) {
        namespace fs = std::filesystem;
        using assetbundle::Common;
        if (bundle.empty() || !MainManifest) return nullptr;
        if (Bundle cached = GetCachedAssetBundle(bundle, assetName)) return cached;
        const std::string app = Common::Lower(subapp);
        if (Common::Lower(bundle).find(app) == std::string::npos && assetName.empty()) return nullptr;
        if (!Common::IsSafeName(bundle, "bundle")) return nullptr;
        std::string file = Common::GetFileFullName(bundle, app);
        std::error_code ec;
        if (!fs::exists(file, ec)) {
            const std::string target = Common::PATH() + "/" + app + "/" + bundle;
            FileHelper::SyncCopyStreamingAssetsToFile(Common::INITIAL_PATH() + "/" + app + "/" + bundle, target);
            file = target;
        }
        if (!fs::exists(file, ec)) return nullptr;
        Bundle b = CreateFromFile(bundle, file);
        if (b) b->SetName(bundle);
        return b;
    }

    // The bundle with every dependency the main manifest lists, each opened from the
    // current sub-game's pack or else the main app's.
    Bundle LoadAssetBundleAndDependencies(const std::string& bundle, bool isLogError) {
        if (bundle.empty()) {
            engine::Debug::LogError("assetbundlename is null!");
            return nullptr;
        }
        if (!MainManifest) {
            engine::Debug::LogError("Main manifest is null!");
            return nullptr;
        }
        for (const auto& dep : MainManifest->GetAllDependencies(bundle)) {
            if (!OpenBundleOfAnyPack(dep)) {
                if (isLogError) engine::Debug::LogError(bundle + "'s Dependency AssetBundle can't find. Name is " + dep + "!");
                return nullptr;
            }
        }
        return OpenBundleOfAnyPack(bundle);
    }

    // An open bundle of that name. Bundles closed elsewhere (a sub-game launch closes all)
    // are forgotten here rather than handed out.
    static Bundle GetCachedAssetBundle(const std::string& bundle, const std::string& assetName) {
        for (const auto& b : engine::AssetBundle::GetAllLoadedAssetBundles()) {
            if (b->name() == bundle) return b;
        }
        auto it = sceneAssetBundleDic.find(bundle);
        if (it != sceneAssetBundleDic.end()) {
            if (it->second && it->second->isLoaded()) return it->second;
            sceneAssetBundleDic.erase(it);
        }
        if (assetName.empty()) return nullptr;
        for (const auto& b : engine::AssetBundle::GetAllLoadedAssetBundles()) {
            if (b->Contains(assetName)) return b;
        }
        return nullptr;
    }

    static Bundle CreateFromFile(const std::string& bundle, const std::string& file) {
        if (Bundle cached = GetCachedAssetBundle(bundle, "")) return cached;
        return Register(bundle, engine::AssetBundle::LoadFromFile(file));
    }
    static Bundle CreateFromMemory(const std::string& bundle, std::string bytes, std::uint32_t crc) {
        if (Bundle cached = GetCachedAssetBundle(bundle, "")) return cached;
        return Register(bundle, engine::AssetBundle::LoadFromMemory(std::move(bytes), crc));
    }

    void DisposeAssetBundle(const std::string& bundle, bool unloadAllLoadedObjects) {
        if (Bundle b = GetCachedAssetBundle(bundle, "")) DisposeAssetBundle(b, unloadAllLoadedObjects);
    }
    void DisposeAssetBundle(const Bundle& bundle, bool unloadAllLoadedObjects) {
        if (!bundle) return;
        for (auto it = sceneAssetBundleDic.begin(); it != sceneAssetBundleDic.end();) {
            it = it->second == bundle ? sceneAssetBundleDic.erase(it) : std::next(it);
        }
        bundle->Unload(unloadAllLoadedObjects);
    }

    // --- lookups ---

    std::optional<std::vector<std::string>> FindAllAssetBundleNameByAsset(std::string& asset) {
        if (!IsReady) {
            engine::Debug::LogError(TypeNameOf<T>() + " not ready, can not load " + asset);
            return std::nullopt;
        }
        if (!ResourcesManifest) {
            engine::Debug::LogError("ResourceManifest is null, can not load " + asset);
            return std::nullopt;
        }
        return ResourcesManifest->GetAllAssetBundleName(asset);
    }

    std::optional<std::string> FindAssetBundleNameByScene(const std::string& scene) {
        if (!IsReady) {
            engine::Debug::LogError(TypeNameOf<T>() + " is not ready");
            return std::nullopt;
        }
        if (!ResourcesManifest) {
            engine::Debug::LogError(TypeNameOf<T>() + " ResourcesManifest is null");
            return std::nullopt;
        }
        return ResourcesManifest->GetAssetBundleNameBySceneLevelName(scene);
    }

    bool IsSceneExist(const std::string& scene) { return FindAssetBundleNameByScene(scene).has_value(); }

    bool IsExist(const std::string& bundle) {
        if (!IsReady || bundle.empty() || !assetbundle::Common::IsSafeName(bundle, "bundle")) return false;
        std::error_code ec;
        return std::filesystem::exists(assetbundle::Common::GetFileFullName(bundle, "mainapp"), ec);
    }

    bool IsAssetExist(std::string asset) {
        if (!IsReady) return false;
        auto names = FindAllAssetBundleNameByAsset(asset);
        return names && std::any_of(names->begin(), names->end(), [this](const std::string& n) { return IsExist(n); });
    }

    std::optional<std::vector<std::string>> FindAllAssetNames(const std::string& bundle) {
        Bundle b = LoadAssetBundle(bundle);
        if (!b) return std::nullopt;
        return b->GetAllAssetNames();
    }

    std::optional<std::vector<std::string>> FindAllAssetBundleFilesNameByPackage(const std::string& package) {
        if (!IsReady || !ResourcesPackages) return std::nullopt;
        const ResourcesPackageInfo* info = ResourcesPackages->Find(package);
        if (!info) return std::nullopt;
        std::vector<std::string> out;
        auto add = [&](const std::string& name) {
            if (!name.empty() && std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
        };
        for (std::string asset : info->AssetList) {
            auto names = FindAllAssetBundleNameByAsset(asset);
            if (names && !names->empty()) add(names->front());
        }
        for (const char* scene : {"Game002_TestScene", "Game001_TestScene"}) {
            if (auto name = FindAssetBundleNameByScene(scene)) add(*name);
        }
        if (out.empty()) return std::nullopt;
        return out;
    }

    bool CheckAssetBundleIsEmbedded(const std::string& bundle) const {
        const AssetBundleInfo* info = ResourcesManifest ? ResourcesManifest->Find(bundle) : nullptr;
        return info && info->IsEmbeded;
    }

    // A bundle's record for one the resources manifest lacks, from elsewhere.
    using RecordLookup = std::function<std::optional<AssetBundleInfo>(const std::string&)>;
    // The manifest's CRC and size of a bundle (0 for the main manifest bundle, and for one
    // neither the manifest nor getInfo knows); the length is cut to 32 bits.
    std::uint32_t GetAssetBundleCRC(const std::string& bundle, const RecordLookup& getInfo = nullptr) const {
        const std::optional<AssetBundleInfo> info = RecordOf(bundle, getInfo);
        return info ? info->Crc : 0;
    }
    std::int32_t GetAssetBundleLength(const std::string& bundle, const RecordLookup& getInfo = nullptr) const {
        const std::optional<AssetBundleInfo> info = RecordOf(bundle, getInfo);
        return info ? static_cast<std::int32_t>(info->Size) : 0;
    }

    // --- scenes ---

    bool CheckIsSceneReady(const std::string& scene) {
        auto name = FindAssetBundleNameByScene(scene);
        if (!name) return false;
        if (LoadAssetBundleAndDependencies(*name, false)) return true;
        engine::Debug::LogWarning("AssetBundleManager.LoadScene() - Can't Load AssetBundle(" + *name + ")");
        return false;
    }

    // Opens the scene's bundle with its dependencies and loads the scene; the bundle is
    // closed once the scene is in. Null while not ready or when the bundle does not open.
    std::shared_ptr<engine::AsyncOperation> LoadSceneAsync(const std::string& scene) {
        if (!IsReady) return nullptr;
        if (sceneLoadedToken_) engine::SceneManager::sceneLoaded().Remove(sceneLoadedToken_);
        sceneLoadedToken_ = 0;
        auto name = FindAssetBundleNameByScene(scene);
        if (!name) return nullptr;
        Bundle b = LoadAssetBundleAndDependencies(*name, true);
        if (!b) {
            engine::Debug::LogWarning("AssetBundleManager.LoadScene() - Can't Load AssetBundle(" + *name + ")");
            return nullptr;
        }
        currentSceneAssetBundle = b;
        auto op = engine::SceneManager::LoadSceneAsync(scene);
        sceneLoadedToken_ = engine::SceneManager::sceneLoaded().Add([this](engine::Scene&) {
            if (currentSceneAssetBundle && currentSceneAssetBundle->isLoaded()) DisposeAssetBundle(currentSceneAssetBundle, false);
            currentSceneAssetBundle.reset();
        });
        return op;
    }

    // ---- fetches by web request, and the request queue ----
    using BundleCallback = std::function<void(const Bundle&)>;
    using ProgressCallback = std::function<void(float)>;
    using ErrorCallback = std::function<void(const std::exception&)>;

    // The fetch of one bundle from pathOrUrl (a plain path is read as a file address),
    // opened from the fetched bytes. A fetch that is not start-immediate only hands its
    // request to the queue; the queue sends it and then finishes the fetch.
    engine::Routine PreloadAssetBundleCoroutine(std::string bundle, std::string pathOrUrl, BundleCallback onSucceed,
                                                ProgressCallback progressAction, ErrorCallback onError, bool retry, int retriedCount,
                                                bool startImmediate, bool isExtraDataBundle) {
        if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
            if (onError) onError(std::runtime_error("NetworkReachability.NotReachable : " + bundle));
            co_return;
        }
        if (!_downloader) {
            _downloader = std::make_unique<AssetBundleTaskDownloader>();
            this->StartCoroutine(_downloader->Run(this));
        }
        const std::string pack = assetbundle::Common::Lower(GamePackName);
        if (!(bundle.find(pack) != std::string::npos || bundle == "AssetBundle" || isExtraDataBundle)) {
            if (onError && bundle.find("mainapp") == std::string::npos) onError(std::runtime_error("Not support assetbundle name: " + bundle));
            co_return;
        }
        if (Bundle local = LoadAssetBundle(bundle, GamePackName, "")) {
            if (onSucceed) onSucceed(local);
            if (progressAction) progressAction(1.f);
            co_return;
        }
        if (_downloader->ContainsTask(pathOrUrl)) {
            co_await WaitForFetch(_downloader->GetTask(pathOrUrl));
            if (onSucceed) onSucceed(LoadAssetBundle(bundle, GamePackName, ""));
            co_return;
        }
        auto request = engine::WebRequest::Get(FetchAddress(pathOrUrl));
        request->SetRedirectLimit(5);
        request->SetTimeout(60);
        auto entry = _downloader->SetEngineWebRequest(pathOrUrl, request, startImmediate);
        if (!entry->isStartImmediate) co_return;
        request = entry->request;
        if (entry->isStarted) {
            co_await WaitForFetch(entry);
            if (onSucceed) onSucceed(LoadAssetBundle(bundle, GamePackName, ""));
            co_return;
        }
        entry->isStarted = true;
        request->Send();
        while (!request->isDone()) co_await engine::NextFrame{};
        co_await engine::NextFrame{};
        co_await FinishFetch(bundle, pathOrUrl, request, onSucceed, progressAction, onError, retry, retriedCount);
    }

    using BundlesCallback = std::function<void(const std::vector<Bundle>&)>;

    // Every bundle of the pack (filtered by predicate), one after the other; OnUpdate gets
    // (position from 1, count, progress of that bundle).
    engine::Routine PreloadAllAssetBundles(std::function<bool(const std::string&)> predicate,
                                           std::function<void(float, float, float)> OnUpdate) {
        std::vector<std::string> names;
        if (MainManifest) {
            for (const std::string& n : MainManifest->GetAllAssetBundles()) {
                if (!predicate || predicate(n)) names.push_back(n);
            }
        }
        const std::string pack = assetbundle::Common::Lower(GamePackName);
        const float count = static_cast<float>(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            const float position = static_cast<float>(i + 1);
            if (names[i].find(pack) != std::string::npos && !GetCachedAssetBundle(names[i], "")) {
                ProgressCallback progress;
                if (OnUpdate) progress = [OnUpdate, position, count](float p) { OnUpdate(position, count, p); };
                co_await PreloadAssetBundleCoroutine(names[i], ResRoot() + names[i], nullptr, progress, nullptr, true, 0, true, false);
            } else if (OnUpdate) {
                OnUpdate(position, count, 1.f);
            }
        }
        co_await engine::NextFrame{};
    }

    void PreloadAllAssetBundlesAsync() {
        if (!MainManifest) return;
        const std::string pack = assetbundle::Common::Lower(GamePackName);
        for (const std::string& n : MainManifest->GetAllAssetBundles()) {
            if (n.find(pack) == std::string::npos || GetCachedAssetBundle(n, "")) continue;
            this->StartCoroutine(PreloadAssetBundleCoroutine(n, ResRoot() + n, nullptr, nullptr, nullptr, true, 0, true, false));
        }
    }

    // The bundles one after the other; with isPreload each is closed again at once (its
    // loaded objects stay) and the result is empty. The first error ends the group.
    engine::Routine PreloadGivenAssetBundlesCoroutine(std::vector<std::string> bundles, ProgressCallback loadProgressAction,
                                                      BundlesCallback onFinished, ErrorCallback reject, bool isPreload) {
        auto whole = std::make_shared<float>(0.f);
        auto result = std::make_shared<std::vector<Bundle>>();
        auto error = std::make_shared<std::optional<std::runtime_error>>();
        const float n = static_cast<float>(bundles.size());
        // The callbacks are named before the wait: temporaries inside a co_await expression
        // are not safe with every compiler.
        const BundleCallback onSucceed = [this, result, isPreload](const Bundle& b) {
            if (isPreload) DisposeAssetBundle(b, false);
            else result->push_back(b);
        };
        const ProgressCallback onProgress = [whole, n, loadProgressAction](float p) {
            *whole += p / n;
            if (loadProgressAction) loadProgressAction(*whole);
        };
        const ErrorCallback onError = [error](const std::exception& e) { error->emplace(e.what()); };
        for (const std::string& name : bundles) {
            co_await PreloadAssetBundleCoroutine(name, ResRoot() + name, onSucceed, onProgress, onError, true, 0, true, false);
            if (*error) {
                if (reject) reject(**error);
                co_return;
            }
        }
        if (onFinished) onFinished(*result);
    }

    void PreloadGivenAssetBundlesAsync(std::vector<std::string> bundles, ProgressCallback loadingProgress, BundlesCallback onFinished,
                                       bool isPreload) {
        this->StartCoroutine(PreloadGivenAssetBundlesCoroutine(std::move(bundles), std::move(loadingProgress), std::move(onFinished), nullptr, isPreload));
    }

    // The bundle's dependencies, then the bundle.
    engine::Routine PreloadAssetBundleWithDependenciesCoroutine(std::string bundle, BundleCallback onFinished, ErrorCallback reject,
                                                                int retryCount) {
        const std::vector<std::string> deps = MainManifest ? MainManifest->GetAllDependencies(bundle) : std::vector<std::string>{};
        if (!deps.empty()) {
            auto fetched = std::make_shared<std::optional<std::vector<Bundle>>>();
            auto error = std::make_shared<std::optional<std::runtime_error>>();
            const BundlesCallback onFetched = [fetched](const std::vector<Bundle>& b) { *fetched = b; };
            const ErrorCallback onError = [error](const std::exception& e) { error->emplace(e.what()); };
            co_await PreloadGivenAssetBundlesCoroutine(deps, nullptr, onFetched, onError, false);
            if (!*fetched || (*fetched)->size() < deps.size()) {
                if (reject) {
                    if (*error) reject(**error);
                    else
                        reject(std::runtime_error("Download failed:\nDownloaded: " + std::to_string(*fetched ? (*fetched)->size() : 0) +
                                                  "\nAll: " + std::to_string(deps.size())));
                }
                co_return;
            }
        }
        co_await PreloadAssetBundleCoroutine(bundle, ResRoot() + bundle, onFinished, nullptr, reject, true, retryCount, true, false);
    }

    void PreloadAssetBundleWithDependenciesCo(std::string bundle, BundleCallback onFinished, ErrorCallback reject, int retryCount) {
        this->StartCoroutine(PreloadAssetBundleWithDependenciesCoroutine(std::move(bundle), std::move(onFinished), std::move(reject), retryCount));
    }

    // The scene's bundle with its dependencies, when bundles are in use.
    engine::Routine PreloadSceneAssetBundles(std::string sceneName, ProgressCallback loadProgressAction) {
        auto settings = SettingReader::ScriptableObject();
        if (settings && settings->isLoadFromAssetBundle) {
            if (std::optional<std::string> bundle = FindAssetBundleNameByScene(sceneName)) {
                std::vector<std::string> list = MainManifest ? MainManifest->GetAllDependencies(*bundle) : std::vector<std::string>{};
                list.push_back(*bundle);
                co_await PreloadGivenAssetBundlesCoroutine(list, loadProgressAction, nullptr, nullptr, false);
            }
        }
        co_await engine::NextFrame{};
    }

    // The pack's bundles of one load-order group of the resources manifest.
    engine::Routine PreloadSameLoadOrderAssetBundles(int loadOrder, bool isGeneral, ProgressCallback loadProgressAction) {
        std::vector<std::string> list;
        if (ResourcesManifest) {
            const std::string pack = assetbundle::Common::Lower(GamePackName);
            for (const std::string& n : ResourcesManifest->GetSameLoadOrderAssetBundles(loadOrder, isGeneral)) {
                if (n.find(pack) != std::string::npos) list.push_back(n);
            }
        }
        if (!list.empty()) co_await PreloadGivenAssetBundlesCoroutine(list, loadProgressAction, nullptr, nullptr, false);
        co_await engine::NextFrame{};
    }
    engine::Routine PreloadSameLoadOrderSceneAssetBunles(int loadOrder, bool isGeneral, ProgressCallback loadProgressAction) {
        return PreloadSameLoadOrderAssetBundles(loadOrder, isGeneral, std::move(loadProgressAction));
    }

    // Opens the bundle from the pack's folder through a web request, checked against the
    // manifest's CRC; onFinished gets it, or null.
    engine::Routine LoadAssetBundleAsync(std::string bundle, std::string subapp, BundleCallback onFinished);

    // Hands the bundles that are not at hand to the request queue.
    engine::Routine BackgroundDownloadAssetBundles(std::vector<std::string> bundles) {
        for (const std::string& name : bundles) {
            const std::string path = ResRoot() + name;
            co_await PreloadAssetBundleCoroutine(name, path, nullptr, nullptr, nullptr, false, 0, false, false);
            if (!_downloader) co_return;
            if (auto entry = _downloader->taskDic.find(path); entry != _downloader->taskDic.end() && entry->second->request) {
                _downloader->QueueTask(path, FinishFetch(name, path, entry->second->request, nullptr, nullptr, nullptr, false, 0), false);
            }
        }
    }

    void RemoveAllBackgroundTask() {
        if (_downloader) _downloader->ClearAll();
    }

    static void Error(const std::string& message, const ErrorCallback& onError, bool logError) {
        if (onError) onError(std::runtime_error(message));
        if (logError) engine::Debug::LogError(message);
    }

    AssetBundleTaskDownloader* Downloader() const { return _downloader.get(); }

    void OnDestroy() override {
        if (sceneLoadedToken_) engine::SceneManager::sceneLoaded().Remove(sceneLoadedToken_);
        sceneLoadedToken_ = 0;
        MonoSingleton<T>::OnDestroy();
    }

protected:
    // One GET of a pack file; outcome 0 on success, 404 for a missing file, -1 for other
    // failures. Plain paths are read as file addresses. Ends after WEB_WAIT_SECONDS at the
    // latest.
    engine::Routine FetchOnce(std::string path, std::shared_ptr<std::string> out, std::shared_ptr<int> outcome) {
        const std::string address = path.find("://") == std::string::npos ? "file://" + path : path;
        auto request = engine::WebRequest::Get(address);
        request->SetTimeout(WEB_WAIT_SECONDS);
        request->Send();
        while (!request->isDone()) co_await engine::NextFrame{};
        const long code = request->responseCode();
        if (request->error().empty() && code < 400) {
            *out = request->data();
            *outcome = 0;
            co_return;
        }
        if (code == 404 || (address.rfind("file:", 0) == 0 && request->failure() != engine::HttpFailure::None)) {
            engine::Debug::LogError("404: " + path);
            *outcome = 404;
            co_return;
        }
        engine::Debug::LogError(path + "  Error\n" + request->error());
        *outcome = -1;
    }

    static std::string FetchAddress(const std::string& path) { return path.find("://") == std::string::npos ? "file://" + path : path; }

    // Waits while another fetch of the same path runs: until it is marked done or has left
    // the queue (a failed or a queued fetch is never marked done).
    engine::Routine WaitForFetch(std::shared_ptr<AssetBundleTaskDownloader::TaskInfo> entry) {
        while (entry && !entry->isDone && _downloader) {
            const auto it = _downloader->taskDic.find(entry->path);
            if (it == _downloader->taskDic.end() || it->second != entry) break;
            co_await engine::NextFrame{};
        }
    }

    // The answer of a sent fetch: retry or report an error, or open the bundle.
    engine::Routine FinishFetch(std::string bundle, std::string pathOrUrl, std::shared_ptr<engine::WebRequest> request,
                                BundleCallback onSucceed, ProgressCallback progressAction, ErrorCallback onError, bool retry,
                                int retriedCount) {
        const long code = request->responseCode();
        if (!request->error().empty() || code >= 400) {
            const std::string error = request->error().empty() ? "HTTP/1.1 " + std::to_string(code) : request->error();
            if (code == 404) {
                Error(error + "\nCheck Fetch PATH:" + pathOrUrl, onError, true);
                if (_downloader) _downloader->RemoveTask(pathOrUrl);
                co_return;
            }
            if (retry) {
                ++retriedCount;
                engine::Debug::LogWarning("Tried: " + std::to_string(retriedCount) + " --> " + std::to_string(MAX_RETRY_COUNT) + "\n" +
                                          pathOrUrl + "\nDownloading Count:" + std::to_string(_downloader ? _downloader->Count() : 0));
                if (_downloader) _downloader->RemoveTask(pathOrUrl);
                if (retriedCount < MAX_RETRY_COUNT) {
                    co_await PreloadAssetBundleCoroutine(bundle, pathOrUrl, onSucceed, progressAction, onError, retry, retriedCount, true, false);
                    co_return;
                }
            } else if (_downloader) {
                _downloader->RemoveTask(pathOrUrl);
            }
            Error(error + "\nError Fetch:" + pathOrUrl, onError, false);
            co_return;
        }
        while (!request->isDone()) co_await engine::NextFrame{};
        if (progressAction) progressAction(1.f);
        const std::uint32_t crc = GetAssetBundleCRC(bundle);
        Bundle b = CreateFromMemory(bundle, request->data(), crc);
        co_await engine::NextFrame{};
        if (b) {
            if (onSucceed) onSucceed(b);
        } else if (onError) {
            onError(std::runtime_error("request is not assetbundle"));
        }
        if (_downloader) _downloader->SetTaskIsDone(pathOrUrl);
    }

    std::unique_ptr<AssetBundleTaskDownloader> _downloader;

    engine::Routine FetchForPromise(std::shared_ptr<Promise<Bundle>> promise, std::string bundle, int retryCount);

    // Asks the retry dialog, when one is set, and waits for its answer (false when none
    // comes within WEB_WAIT_SECONDS).
    engine::Routine AskRetry(std::string path, std::shared_ptr<bool> again) {
        *again = false;
        if (!OnClickRetry) co_return;
        auto answered = std::make_shared<bool>(false);
        OnClickRetry([again, answered, path](bool answer) {
            if (answer) engine::Debug::LogWarning("Retry ---> :" + path);
            *again = answer;
            *answered = true;
        });
        const double deadline = engine::Time::realtimeSinceStartup() + WEB_WAIT_SECONDS;
        while (!*answered && engine::Time::realtimeSinceStartup() < deadline) co_await engine::NextFrame{};
    }

    bool asking_ = false;
    // Which copy the launch decides on, with its log line.
    bool DecideCopy(const ::ResourcesManifest* current, const ::ResourcesManifest& packaged) {
        const std::uint32_t have = current ? current->RawData.Version : 0;
        const std::uint32_t ship = packaged.RawData.Version;
        if (!current) {
            engine::Debug::Log(GamePackName + "  COPY TRUE: ResourcesManifest Null");
            return true;
        }
        if (have < ship) {
            engine::Debug::Log(GamePackName + "  COPY TRUE: Current Version smaller than Resource Version :" + std::to_string(have) +
                               "  <  " + std::to_string(ship));
            return true;
        }
        if (have == ship && engine::PlayerPrefs::GetInt(IsCopiedAllInitialFilesKey(), 1) == 0) {
            engine::Debug::Log(GamePackName + "  COPY TRUE: Current Version == Resource Version :" + std::to_string(have) + "  ==  " +
                               std::to_string(ship) + "     " + IsCopiedAllInitialFilesKey() + ":0");
            return true;
        }
        auto settings = SettingReader::ScriptableObject();
        if (settings && settings->isSingleGameApp &&
            engine::Application::version() != engine::PlayerPrefs::GetString(CopiedVersionKey(), "")) {
            engine::Debug::Log(GamePackName + "  do_initial_copy ===> Sub true");
            settings->IsNeedHotFix = true;
            return true;
        }
        return false;
    }

    // The first bundle of the asset that opens with its dependencies (null when the manager
    // is not ready or none opens); path gets the name the asset was found under.
    Bundle OpenBundleOfAsset(const std::string& asset, std::string& path, bool isLogError = true) {
        if (!IsReady) return nullptr;
        path = assetbundle::Common::Lower(asset);
        auto names = FindAllAssetBundleNameByAsset(path);
        if (!names) return nullptr;
        for (const auto& name : *names) {
            if (Bundle b = LoadAssetBundleAndDependencies(name, isLogError)) return b;
        }
        return nullptr;
    }
    std::optional<AssetBundleInfo> RecordOf(const std::string& bundle, const RecordLookup& getInfo) const {
        if (bundle == "AssetBundle") return std::nullopt;
        if (!ResourcesManifest) {
            engine::Debug::LogError("ResourcesManifest is NULLL");
            return std::nullopt;
        }
        if (const AssetBundleInfo* info = ResourcesManifest->Find(bundle)) return *info;
        return getInfo ? getInfo(bundle) : std::nullopt;
    }
    // load(bundle, path) on the first bundle of the asset that opens; an empty R when none
    // does, or after logging failure + the message of what load threw.
    template <class R, class F>
    R FromBundleOfAsset(const std::string& asset, const char* failure, F load) {
        try {
            std::string path;
            Bundle b = OpenBundleOfAsset(asset, path);
            return b ? load(*b, path) : R();
        } catch (const std::exception& e) {
            engine::Debug::LogError(failure + std::string(e.what()));
            return R();
        }
    }
    // The promise load once a bundle is at hand: by type, then by name alone.
    static std::shared_ptr<engine::Asset> LoadFromBundle(const engine::AssetBundle& bundle, const std::string& path, std::type_index type) {
        if (auto a = bundle.LoadAsset(path, type)) return a;
        return bundle.LoadAsset(path);
    }
    void SettleAssetPromise(const std::shared_ptr<Promise<std::shared_ptr<engine::Asset>>>& promise, std::type_index type,
                            const std::string& asset, const RetryDialog& onClickRetry, int retryCount);

    static Bundle Register(const std::string& bundle, Bundle b) {
        if (!b) return nullptr;
        b->SetName(bundle);
        if (b->isStreamedSceneAssetBundle()) sceneAssetBundleDic[bundle] = b;
        return b;
    }

    std::uint64_t sceneLoadedToken_ = 0;
};

#include "resources/bundles/AssetBundleBaseGameManagerLoads.h"
