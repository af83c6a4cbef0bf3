#pragma once
// A test's packaged and writable pack folders, packs built by the pack tool, and the
// main-app manager launched by stepping frames.
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "engine/app/Application.h"
#include "engine/bundle/AssetBundle.h"
#include "resources/bundles/AssetBundleCommon.h"
#include "resources/bundles/AssetBundleManager.h"
#include "resources/bundles/AssetBundleSubGameManager.h"
#include "tests/support/Packs.h"
#include "tests/support/StreamingAssetsTest.h"

class PackTest : public StreamingAssetsTest {
protected:
    void TearDown() override {
        engine::AssetBundle::UnloadAllAssetBundles(false);
        EngineTest::TearDown();
    }

    // The packaged pack, rebuilt from these files.
    void Ship(unsigned version, const std::map<std::string, std::string>& files, const std::string& pack = "mainapp") {
        ASSERT_TRUE(testsupport::BuildPack(dataDir / "src" / pack, PackagedDir(pack), pack, version, files));
    }
    std::filesystem::path PackagedDir(const std::string& pack = "mainapp") const { return streaming / "AssetBundle" / pack; }
    std::filesystem::path InstalledDir(const std::string& pack = "mainapp") const {
        return std::filesystem::path(assetbundle::Common::PATH()) / pack;
    }

    // Launches (or relaunches) the main-app manager and steps until it is ready or failed.
    AssetBundleManager* LaunchMain() {
        auto* m = AssetBundleManager::Instance();
        if (!m->Relaunch()) m->LaunchAndWait();
        return WaitLaunched(m);
    }
    template <class M>
    M* WaitLaunched(M* m) {
        for (int i = 0; i < 200 && !m->WaitForLaunch(); ++i) Step();
        EXPECT_TRUE(m->WaitForLaunch()) << "the launch never ended";
        return m;
    }

    // Steps frames until done() (fetches and transfers run on worker threads), for at most
    // 20 s of real time.
    template <class F>
    bool Pump(F done) {
        const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < cap) {
            Step();
            std::this_thread::yield();
        }
        EXPECT_TRUE(done()) << "never ended";
        return done();
    }

};
