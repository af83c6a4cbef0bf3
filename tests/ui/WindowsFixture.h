#pragma once
// The windows' fixture: the packaged UI root, a fake platform side, fresh player data and
// tables, and rewarded videos that the test grants or not.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/PlayerData.h"
#include "gamedata/PreloadResourceData.h"
#include "gamedata/ScenesApiManager.h"
#include "gamedata/tables/LevelTemplate.h"
#include "engine/core/Time.h"
#include "level/GameLogic.h"
#include "level/GuideController.h"
#include "native/YHApplication.h"
#include "platform/Platform.h"
#include "platform/fake/FakePlatform.h"
#include "services/ads/AdsManager.h"
#include "services/consent/GdprInit.h"
#include "tests/ui/ViewTest.h"
#include "services/tracking/CopperHearthHelper.h"

namespace uitest {

class WindowsTest : public uitest::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();  // resets the game's process-wide state
        engine::Time::SetTimeScale(1);
        PlayerData::Init();
        PreloadResourceData::InitData();
        GameLogic::CurrentLevelAddCoinCount = 50;
        GdprInit::IsConfirmToGDPR = false;
        fake = std::make_shared<platform::FakePlatform>();
        platform::Platform::Install(fake);
        engine::GameObject::Create("Root")->AddComponent<YHApplication>();
        Step();
        AdsManager::Init();
    }
    void TearDown() override {
        PlayerData::change_body_normal_level = false;
        PlayerData::change_body_normal_level_win = false;
        PlayerData::reward_level = false;
        AdsManager::Reset();
        CopperHearthHelper::ResetStatics();
        ViewTest::TearDown();
        platform::Platform::Uninstall();
        fake.reset();
    }
    // Rewarded videos are ready and play through to the end, earning the reward or not.
    void VideosGrant(bool granted) {
        using Reply = platform::FakePlatform::Reply;
        fake->SetAnswer(kVideoReady, "1");
        std::vector<Reply> replies{Reply{std::nullopt, "", kVideoStarted}};
        if (granted) replies.push_back(Reply{std::nullopt, "", kVideoRewarded});
        replies.push_back(Reply{std::nullopt, "", kVideoClosed});
        fake->ReplyTo(kShowVideo, replies);
    }
    int VideosShown() const { return fake->CountAction(kShowVideo); }

    // The bridge's rewarded-video actions and callbacks.
    static constexpr int kVideoReady = 52, kShowVideo = 51, kVideoRewarded = 53, kVideoStarted = 54, kVideoClosed = 55;
    std::shared_ptr<platform::FakePlatform> fake;
    // The level's scene was asked for (level scenes come with the level content).
    bool LoadedLevel(int level) const {
        const std::string& scene = LevelTemplate::Tem(level)->SceneName;
        return engine::SceneManager::GetActiveScene().name() == scene || logs.Contains(scene);
    }
};

}  // namespace uitest
