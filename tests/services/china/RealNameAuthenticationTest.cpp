/*
 * Loads the real-name widget from its prefab and drives it by hand, with frames and the wall clock
 * moved by the tests. One test lets it start and sees it shrink to zero width and drop its own
 * component; the other calls DoAuthenticationSuccess directly, without stepping first, and follows
 * the reward from check to claim. Make stores the instance in widget, which the tests later read
 * to see what is left.
 */
#include <string>

#include "engine/core/Clock.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Transform.h"
#include "gamedata/GameSetting.h"
#include "services/china/RealNameAuthentication.h"
#include "services/china/StoredTime.h"
#include "tests/services/china/ChinaFixture.h"

namespace {

class RealNameAuthenticationTest : public ChinaTest {
protected:
    RealNameAuthentication* Make() {
        auto prefab = engine::Resources::Load<engine::Prefab>("UI/Prefab/RealNameAuthentication");
        EXPECT_NE(prefab, nullptr);
        if (!prefab) return nullptr;
        widget = engine::Content::Instantiate(*prefab);
        return widget->GetComponent<RealNameAuthentication>();
    }
    engine::Ref<engine::GameObject> widget;
};

TEST_F(RealNameAuthenticationTest, HidesAndRemovesItselfAtStart) {
    RealNameAuthentication* real = Make();
    ASSERT_NE(real, nullptr);
    Step(2);
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->GetComponent<RealNameAuthentication>(), nullptr);
    EXPECT_FLOAT_EQ(widget->transform()->localScale().x, 0.f);
    EXPECT_TRUE(fake->calls().empty());
}

TEST_F(RealNameAuthenticationTest, RewardWaitsForTheDayAfterTheCheck) {
    RealNameAuthentication* real = Make();
    ASSERT_NE(real, nullptr);
    real->DoAuthenticationSuccess(true);
    EXPECT_TRUE(real->tips->activeSelf());

    real->IsAuthentication = true;
    real->DoAuthenticationSuccess(true);
    EXPECT_TRUE(real->tips->activeSelf());
    EXPECT_EQ(GameSetting::GetConfig("AuthenticationSuccessDate", ""), StoredTime::NowText());

    // The stored date is still today, so this call answers with the come-back-tomorrow message.
    real->DoAuthenticationSuccess(true);
    ASSERT_EQ(fake->BridgeCalls(7).size(), 1u);
    EXPECT_EQ(fake->BridgeCalls(7)[0].param(), "明天登陆游戏即可领取奖励！");

    // 24 × 3600 × 1000 is 86,400,000 ms, one full day past the stored date.
    engine::WallClock::Advance(24LL * 3600 * 1000);
    real->DoAuthenticationSuccess(false);
    EXPECT_TRUE(real->getReward->activeSelf());
    EXPECT_FALSE(real->tips->activeSelf());
    real->DoAuthenticationSuccess(true);
    EXPECT_EQ(GameSetting::GetConfig_Int("IsGetReward", 0), 1);
    Step();
    EXPECT_FALSE(widget);
}

}  // namespace
