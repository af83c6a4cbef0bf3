/*
 * Finds the bundles that hold an asset and loads the asset from one of them, now or over several
 * frames. The plain typed loads leave the lookup to FromBundleOfAsset. The promise loads meet in
 * SettleAssetPromise, which tries to open a bundle directly, then fetches one through
 * LoadAssetBundleFromWebPromise and FetchForPromise, and after a failed fetch may let a retry
 * handler start the whole load again. IsReady must be set before a promise load can succeed.
 * LoadAssetBundleAsync and UnbundleStoreFile are separate routines that wait between frames.
 */
#pragma once
// The bundle managers' loads that go beyond a plain synchronous load: typed and
// asynchronous loads, the try-load that falls back to a background fetch, the promise load
// that fetches what is missing, the asynchronous bundle open and the store descriptors.
// Included by AssetBundleBaseGameManager.h only.
#include "engine/Engine.h"
#include "engine/scene/Object.h"

// The text of a packaged store descriptor, loaded as the pack loads any relative path.
std::shared_ptr<engine::TextAsset> LoadStoreDescriptor(const std::string& name);

// FromBundleOfAsset picks the bundle and the path; the lambda supplies just the final typed call,
// which is all that differs from LoadAssetAsync besides the result type and message.
template <class T>
std::shared_ptr<engine::Asset> AssetBundleBaseGameManager<T>::LoadAsset(std::type_index type, const std::string& asset) {
    return FromBundleOfAsset<std::shared_ptr<engine::Asset>>(
        asset, "AssetBundleSubGameManager.LoadAsset is falid!  ",
        [type](const engine::AssetBundle& b, const std::string& path) { return b.LoadAsset(path, type); });
}

template <class T>
std::shared_ptr<engine::AssetBundleRequest> AssetBundleBaseGameManager<T>::LoadAssetAsync(std::type_index type, const std::string& asset) {
    return FromBundleOfAsset<std::shared_ptr<engine::AssetBundleRequest>>(
        asset, "AssetBundleSubGameManager.LoadAsset is falid!\n",
        [type](const engine::AssetBundle& b, const std::string& path) { return b.LoadAssetAsync(path, type); });
}

// A null result can mean an unknown asset, a failed load from an opened bundle, or a background
// download that has just begun. The caller can't tell these apart and has to call again later to
// get a downloaded asset.
template <class T>
template <class A>
std::shared_ptr<A> AssetBundleBaseGameManager<T>::TryLoadAsset(const std::string& asset, bool isClearExistedTasks) {
    // Runs before the lookup, so the old tasks are dropped even when the asset turns out to be
    // unknown.
    if (isClearExistedTasks) RemoveAllBackgroundTask();
    std::string path = assetbundle::Common::Lower(asset);
    auto names = FindAllAssetBundleNameByAsset(path);
    if (!names || names->empty()) return nullptr;
    for (const auto& name : *names) {
        // The first bundle that opens decides the result: if the asset can't be loaded from it,
        // null is returned and neither the later bundles nor the download are tried.
        if (Bundle b = LoadAssetBundleAndDependencies(name, false)) return b->LoadAsset<A>(path);
    }
    // Reached when none of the bundles opened; the routine gets the whole list of names, not just
    // the first.
    this->StartCoroutine(BackgroundDownloadAssetBundles(*names));
    return nullptr;
}

template <class T>
template <class A>
std::shared_ptr<Promise<std::shared_ptr<A>>> AssetBundleBaseGameManager<T>::LoadAssetPromise(const std::string& asset,
                                                                                           RetryDialog onClickRetry, int retryCount) {
    auto typed = Promise<std::shared_ptr<A>>::Create();
    // The first handler given to any promise load stays as the manager's own; later ones serve
    // only their own load. The copy must be made before onClickRetry is moved below.
    if (!OnClickRetry && onClickRetry) OnClickRetry = onClickRetry;
    // SettleAssetPromise checks this too, but its error names the manager type T, while this one
    // names the asset type A that was asked for.
    if (!IsReady) {
        typed->Reject(std::runtime_error(TypeNameOf<A>() + " is NOT ready"));
        return typed;
    }
    LoadAssetPromise(typeid(A), asset, std::move(onClickRetry), retryCount)
        ->Then(
            [typed, asset](const std::shared_ptr<engine::Asset>& a) {
                // The cast also guards the type: an asset that is not an A gives null here and
                // rejects, so a resolved promise never carries null.
                if (auto cast = std::dynamic_pointer_cast<A>(a)) typed->Resolve(cast);
                else typed->Reject(std::runtime_error("Failed load asset from assetbundle:" + asset));
            },
            [typed](const std::exception& e) { typed->Reject(e); });
    return typed;
}

template <class T>
std::shared_ptr<Promise<std::shared_ptr<engine::Asset>>> AssetBundleBaseGameManager<T>::LoadAssetPromise(std::type_index type,
                                                                                                         const std::string& asset,
                                                                                                         RetryDialog onClickRetry,
                                                                                                         int retryCount) {
    if (!OnClickRetry && onClickRetry) OnClickRetry = onClickRetry;
    auto promise = Promise<std::shared_ptr<engine::Asset>>::Create();
    // The promise may already be settled when it is returned, since a missing name or a bundle
    // that opens at once is dealt with inside this call.
    SettleAssetPromise(promise, type, asset, onClickRetry, retryCount);
    return promise;
}

template <class T>
void AssetBundleBaseGameManager<T>::SettleAssetPromise(const std::shared_ptr<Promise<std::shared_ptr<engine::Asset>>>& promise,
                                                       std::type_index type, const std::string& asset, const RetryDialog& onClickRetry,
                                                       int retryCount) {
    if (!IsReady) {
        promise->Reject(std::runtime_error(TypeNameOf<T>() + " is NOT ready"));
        return;
    }
    std::string path = assetbundle::Common::Lower(asset);
    auto names = FindAllAssetBundleNameByAsset(path);
    if (!names || names->empty()) {
        promise->Reject(std::runtime_error("can NOT find asset's assetbundles:" + asset));
        return;
    }
    // Shared by the direct open and the web fetch. It captures copies because the fetch can finish
    // long after this call has returned. A null bundle and an asset missing from the bundle both
    // end in the same rejection.
    auto settleFrom = [promise, path, type, asset](const Bundle& b) {
        std::shared_ptr<engine::Asset> a = b ? LoadFromBundle(*b, path, type) : nullptr;
        if (a) promise->Resolve(a);
        else promise->Reject(std::runtime_error("Failed load asset from assetbundle:" + asset));
    };
    for (const auto& name : *names) {
        if (Bundle b = LoadAssetBundleAndDependencies(name, false)) {
            settleFrom(b);
            return;
        }
    }
    engine::Ref<T> self(static_cast<T*>(this));
    // Only the first name is fetched. With names {a, b} and neither opening, a is downloaded and b
    // is not tried again unless a retry repeats the whole search.
    LoadAssetBundleFromWebPromise(names->front(), retryCount)
        ->Then(settleFrom, [promise, self, type, asset, onClickRetry](const std::exception& e) {
            // The message is copied because e is only a reference for the length of this callback,
            // while the retry handler may answer much later.
            const std::runtime_error failure(e.what());
            if (!onClickRetry) {
                promise->Reject(failure);
                return;
            }
            try {
                // The promise stays pending until the handler calls back with its answer.
                onClickRetry([promise, self, type, asset, onClickRetry, failure](bool again) {
                    // A retry runs the full load again, local bundles included, with a retry count
                    // of 0 and the same handler, so another failed fetch asks once more. Follow
                    // ties the caller's original promise to the new attempt.
                    T* manager = self.get();
                    // Declining ends the load with the fetch's error, as does a manager gone meanwhile.
                    if (again && manager) promise->Follow(manager->LoadAssetPromise(type, asset, onClickRetry, 0));
                    else promise->Reject(failure);
                });
            } catch (const std::exception& thrown) {
                // A handler that throws would otherwise leave the promise pending.
                promise->Reject(thrown);
            }
        });
}

template <class T>
std::shared_ptr<Promise<typename AssetBundleBaseGameManager<T>::Bundle>> AssetBundleBaseGameManager<T>::LoadAssetBundleFromWebPromise(
    const std::string& bundle, int retryCount) {
    auto promise = Promise<Bundle>::Create();
    this->StartCoroutine(FetchForPromise(promise, bundle, retryCount));
    return promise;
}

// The promise and the name are taken by value because the coroutine outlives the call that started
// it.
template <class T>
engine::Routine AssetBundleBaseGameManager<T>::FetchForPromise(std::shared_ptr<Promise<Bundle>> promise, std::string bundle,
                                                              int retryCount) {
    // A fetch that ends without a word, or is stopped with the manager's routines (a
    // relaunch), still settles the promise, on the next frame.
    struct Unsettled {
        std::shared_ptr<Promise<Bundle>> promise;
        std::string bundle;
        ~Unsettled() {
            if (!promise->IsPending()) return;
            // The lambda owns copies, since this object is already being destroyed when it posts.
            // Posting also keeps the reject handlers from running inside the destruction of the
            // coroutine frame.
            engine::Engine::Post([p = promise, b = bundle] { p->Reject(std::runtime_error("Failed fetch assetbundle:" + b)); });
        }
    } unsettled{promise, bundle};
    const BundleCallback onFinished = [promise, bundle](const Bundle& b) {
        if (b) promise->Resolve(b);
        else promise->Reject(std::runtime_error("Failed fetch assetbundle:" + bundle));
    };
    const ErrorCallback reject = [promise](const std::exception& e) { promise->Reject(e); };
    co_await PreloadAssetBundleWithDependenciesCoroutine(bundle, onFinished, reject, retryCount);
}

// Every path that runs to its end calls finish once, with null for any refusal or failure, so the
// caller needs no separate error callback.
template <class T>
engine::Routine AssetBundleBaseGameManager<T>::LoadAssetBundleAsync(std::string bundle, std::string subapp, BundleCallback onFinished) {
    using assetbundle::Common;
    const auto finish = [&onFinished](const Bundle& b) {
        if (onFinished) onFinished(b);
    };
    if (bundle.empty() || !MainManifest) {
        finish(nullptr);
        co_return;
    }
    if (Bundle cached = GetCachedAssetBundle(bundle, "")) {
        finish(cached);
        co_return;
    }
    const std::string app = Common::Lower(subapp);
    // The name must contain the lower-cased subapp: for subapp "Hall", "hall/ui.ab" passes and
    // "shop/ui.ab" is refused. An empty subapp matches every name, which leaves IsSafeName as the
    // only check.
    if (Common::Lower(bundle).find(app) == std::string::npos || !Common::IsSafeName(bundle, "bundle")) {
        finish(nullptr);
        co_return;
    }
    const std::string file = Common::GetFileFullName(bundle, app);
    auto request = engine::WebRequest::Get(FetchAddress(file));
    request->Send();
    while (!request->isDone()) co_await engine::NextFrame{};
    Bundle b;
    // An HTTP error status can arrive with a body and no transport error, so both are tested
    // before the data is treated as a bundle.
    if (request->error().empty() && request->responseCode() < 400) {
        // The checksum is looked up by the last path part alone, so a file ending in "/hall/ui.ab"
        // uses "ui.ab".
        const std::string last = file.substr(file.rfind('/') + 1);
        b = CreateFromMemory(bundle, request->data(), GetAssetBundleCRC(last));
    }
    // Gives up the request before the callback runs, so it is not held while the caller works.
    request.reset();
    finish(b);
}

template <class T>
engine::Routine AssetBundleBaseGameManager<T>::UnbundleStoreFile() {
    static constexpr const char* kDescriptors[] = {"Store/Chinese/productInfo.plist.txt", "Store/English/productInfo.plist.txt",
                                                   "Store/HUAWEI/productInfo.plist.txt"};
    if (IsFailed()) co_return;
    for (const char* name : kDescriptors) {
        std::shared_ptr<engine::TextAsset> text = LoadStoreDescriptor(name);
        if (!text) continue;
        const std::string file = name;
        // Only the last extension is cut: "Store/English/productInfo.plist.txt" is written as
        // "Store/English/productInfo.plist" under ResRoot.
        const std::string target = ResRoot() + file.substr(0, file.rfind('.'));
        std::error_code ec;
        if (std::filesystem::exists(target, ec)) co_return;
        if (!FileHelper::WriteTextToFile(target, text->text)) engine::Debug::LogError(TypeNameOf<T>() + ": cannot write " + target);
        // Spreads the work so that at most one descriptor is written per frame.
        co_await engine::NextFrame{};
    }
}
