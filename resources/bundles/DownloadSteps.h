#pragma once
// Steps the hot-update and package downloaders share. Main thread; the routines run on the
// downloader's component, whose members they are handed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/URLVerifier.h"
#include "engine/scene/Routine.h"
#include "resources/bundles/AssetBundleDownloader.h"

class DownloadSteps {
public:
    // Starts verifier on the address group and waits, a frame at a time, until it has
    // chosen; chosen is empty when it found none.
    static engine::Routine VerifyURL(std::vector<std::string> group, std::unique_ptr<URLVerifier>& verifier, std::string& chosen);
    // Waits until the bundle downloader is done, reporting (bytes received, bytes in all)
    // once a frame.
    static engine::Routine WaitForBundles(AssetBundleDownloader& downloader, std::function<void(float, float)> report);
};
