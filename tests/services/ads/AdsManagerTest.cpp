#include <gtest/gtest.h>

#include "engine/storage/PlayerPrefs.h"
#include "gamedata/PlayerData.h"
#include "gamedata/tables/StoreTemplate.h"
#include "services/ads/AdsManager.h"
#include "tests/native/NativeTestBase.h"

namespace {

using AdsManagerTest = NativeTestBase;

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
