/*
 * Checks when the review panel stays on the start screen, how it grows and closes, and when a
 * visit to the store earns the reward. Show scripts the channel and the offer, then builds the
 * panel from its template and steps two frames so it can decide whether to stay. The tests press
 * its buttons directly and read the result from the panel reference, the calls recorded by the
 * fake platform and the stored preference. Time away from the game is simulated by moving the wall
 * clock, not by stepping frames.
 */
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/services/china/ChinaFixture.h"

namespace {

constexpr const char* kOffer = R"({"ifButtShow":true,"buttCloseCountdown":2})";

class FiveStarRateTest : public ChinaTest {
protected:
    // The panel as the start screen carries it, on the given channel and review offer.
    FiveStarRate* Show(const std::string& channel = "OPPO", const std::string& offer = kOffer) {
        // Both answers must be set before the panel is built, because it decides within its first
        // frames whether to remain.
        fake->SetAnswer(126, channel);
        fake->SetAnswer(148, offer);
        auto prefab = engine::Resources::Load<engine::Prefab>("UI/Prefab/FiveStarRate");
        EXPECT_NE(prefab, nullptr);
        if (!prefab) return nullptr;
        panel = engine::Content::Instantiate(*prefab);
        Step(2);
        // The panel may have removed itself during these frames; the reference then tests false
        // and the caller gets null.
        return panel ? panel->GetComponent<FiveStarRate>() : nullptr;
    }
    std::vector<std::string> MessageBoxes() const {
        std::vector<std::string> out;
        for (const auto& c : fake->BridgeCalls(7)) out.push_back(c.param());
        return out;
    }
    engine::Ref<engine::GameObject> panel;
};

TEST_F(FiveStarRateTest, StaysOnlyOnTheThreeStoresWhileTheOfferHolds) {
    struct Case {
        const char* channel;
        const char* offer;
        bool closedBefore;
        bool reviewedBefore;
        bool stays;
    };
    // The first four rows vary the channel under a valid offer. The others break one condition
    // each on a permitted channel: offer switched off, offer unreadable, panel closed before,
    // review already given.
    const std::vector<Case> cases = {
        {"GOOGLE_PLAY", kOffer, false, false, false}, {"OPPO", kOffer, false, false, true},
        {"VIVO", kOffer, false, false, true},         {"TAPTAP", kOffer, false, false, true},
        {"VIVO", R"({"ifButtShow":false})", false, false, false},
        {"TAPTAP", "not json", false, false, false},  {"OPPO", kOffer, true, false, false},
        {"OPPO", kOffer, false, true, false},
    };
    for (const auto& c : cases) {
        // The static flag and the stored preference outlive a panel, so both are set anew for each
        // case.
        FiveStarRate::HasClose = c.closedBefore;
        engine::PlayerPrefs::SetInt(FiveStarRate::RATE_KEY, c.reviewedBefore ? 1 : 0);
        Show(c.channel, c.offer);
        EXPECT_EQ(static_cast<bool>(panel), c.stays) << c.channel << " " << c.offer;
        if (panel) engine::Object::Destroy(panel.get());
        Step();
    }
}

TEST_F(FiveStarRateTest, GrowsShowsTheRewardAndOffersCloseAfterTheCountdown) {
    FiveStarRate* rate = Show();
    ASSERT_NE(rate, nullptr);
    StepSeconds(0.5f);
    EXPECT_EQ(rate->jiangliNum->text(), "300");
    EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 1.f);
    EXPECT_FLOAT_EQ(rate->close->transform()->localScale().x, 0.f);
    // With the earlier half second this makes 0.5 + 2.6 = 3.1 s, enough for the 2 s countdown and
    // the button's own growth.
    StepSeconds(2.6f);
    EXPECT_FLOAT_EQ(rate->close->transform()->localScale().x, 1.f);

    rate->close->onClick().Invoke();
    StepSeconds(0.5f);
    EXPECT_FALSE(panel);
    // Closing also sets the flag that, in the test above, keeps a new panel from staying.
    EXPECT_TRUE(FiveStarRate::HasClose);
}

TEST_F(FiveStarRateTest, AReviewCountsOnlyAfterFiveSecondsAway) {
    // Three seconds fall short of REWARD_TIME and five reach it, so the limit itself already
    // counts.
    for (int away : {3, 5}) {
        FiveStarRate* rate = Show();
        ASSERT_NE(rate, nullptr);
        StepSeconds(0.5f);
        // Drops the calls made while the panel was built, so that the ones found below come from
        // the tap.
        fake->ClearCalls();
        rate->open->onClick().Invoke();
        ASSERT_EQ(fake->BridgeCalls(1).size(), 1u);
        EXPECT_EQ(fake->BridgeCalls(1)[0].param(), "market://details?id=com.ploom.marrowvale");

        engine::Engine::SetApplicationPause(true);
        Step();
        // The clock takes milliseconds, so 3 becomes 3000. It moves while the game is paused, as
        // it would during a real stay in the store.
        engine::WallClock::Advance(away * 1000LL);
        engine::Engine::SetApplicationPause(false);
        Step(2);
        if (away < FiveStarRate::REWARD_TIME) {
            EXPECT_TRUE(panel);
            EXPECT_EQ(MessageBoxes(), (std::vector<std::string>{"评论失败，请完成五星好评后领取！"}));
            EXPECT_NE(engine::PlayerPrefs::GetInt(FiveStarRate::RATE_KEY), 1);
            // The failed attempt leaves the panel up, so it is removed before the second round
            // builds a new one.
            engine::Object::Destroy(panel.get());
            Step();
        } else {
            EXPECT_FALSE(panel);
            EXPECT_TRUE(MessageBoxes().empty());
            EXPECT_EQ(engine::PlayerPrefs::GetInt(FiveStarRate::RATE_KEY), 1);
            EXPECT_TRUE(logs.Contains("===> Reward 5 star rate"));
        }
    }
}

TEST_F(FiveStarRateTest, OfflineOpenTellsThePlayerAndOpensNothing) {
    FiveStarRate* rate = Show();
    ASSERT_NE(rate, nullptr);
    StepSeconds(0.5f);
    SetOnline(false);
    rate->open->onClick().Invoke();
    EXPECT_EQ(MessageBoxes(), (std::vector<std::string>{"网络未连接"}));
    EXPECT_TRUE(fake->BridgeCalls(1).empty());
    // The refused tap must not be remembered as a visit to the store.
    EXPECT_FALSE(rate->IsClick);
}

}  // namespace
