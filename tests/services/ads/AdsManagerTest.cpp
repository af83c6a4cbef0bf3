#include <gtest/gtest.h>

#include <memory>

#include "engine/storage/PlayerPrefs.h"
#include "gamedata/PlayerData.h"
#include "gamedata/tables/StoreTemplate.h"
#include "platform/Platform.h"
#include "platform/fake/FakePlatform.h"
#include "services/ads/AdsManager.h"
#include "tests/support/EngineTest.h"

namespace {

class AdsManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fake = std::make_shared<platform::FakePlatform>();
        platform::Platform::Install(fake);
    }
    void TearDown() override {
        platform::Platform::Install(nullptr);
        EngineTest::TearDown();
    }
    std::shared_ptr<platform::FakePlatform> fake;
};

// Granting the ads removal stores it at once and takes the banner down (action 35).
TEST_F(AdsManagerTest, GrantedNoAdsIsStoredAndRemovesTheBanner) {
    PlayerData::Init();
    PlayerData::BuyIap(StoreTemplate::Tem("NoAds"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("isRemovedAds", 0), 1);
    EXPECT_EQ(fake->CountAction(35), 1);

    engine::PlayerPrefs::CloseWithoutSaving();  // a crash right after the grant keeps it
    EXPECT_EQ(engine::PlayerPrefs::GetInt("isRemovedAds", 0), 1);
}

}  // namespace
