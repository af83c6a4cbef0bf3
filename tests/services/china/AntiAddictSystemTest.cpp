/*
 * Checks the identity check and the account write-off against a scripted component. A test sets
 * the component's answer or delay, starts an operation, then steps frames so that the answer can
 * come back. It then compares the callback counts, the stored pass, the preferences and the log.
 * AntiAddictSystem is created after the fixture has reset its static state, so no pass or open
 * check carries over between tests.
 */
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Json.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/services/china/ChinaFixture.h"

namespace {

using Answer = platform::FakeZant::Answer;

class AntiAddictSystemTest : public ChinaTest {
protected:
    void SetUp() override {
        ChinaTest::SetUp();
        AntiAddictSystem::Create();
    }
    // Starts a check whose callbacks count into successes and failures.
    void Check(const std::string& name, const std::string& idNum) {
        AntiAddictSystem::DoAuthentication(name, idNum, [this] { ++successes; }, [this] { ++failures; });
    }
    int successes = 0;
    int failures = 0;
};

TEST_F(AntiAddictSystemTest, CheckSendsTheIdentityAsJsonAndAPassStoresIt) {
    // The delay leaves a gap in which the request is out but unanswered, so the test can see that
    // nothing is stored early; the four frames below go past it.
    zant->delayFrames = 2;
    Check("李\"四\"", "11010519491231002X");
    ASSERT_EQ(zant->idAuthRequests().size(), 1u);
    // Quotes inside the name have to be escaped, or they would end the JSON string early.
    EXPECT_EQ(zant->idAuthRequests()[0], "{\"name\":\"李\\\"四\\\"\",\"idNum\":\"11010519491231002X\"}");
    EXPECT_FALSE(AntiAddictSystem::IsAuthentication());
    Step(4);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(AntiAddictSystem::IsAuthentication());
    EXPECT_FALSE(AntiAddictSystem::IsOpenAuthenticationUiStartApp());
    // The identity is the player's: it stays out of the log.
    EXPECT_FALSE(logs.Contains("11010519491231002X")) << logs.Dump();
}

TEST_F(AntiAddictSystemTest, MissingNameOrNumberFailsWithoutAsking) {
    Check("", "110105194912310021");
    Check("王五", "");
    // Each call lacks one of the two fields, and both failures are reported before any frame is
    // stepped.
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(zant->Count("doIdAuth"), 0);
}

TEST_F(AntiAddictSystemTest, AnswersNobodyAskedForAreIgnored) {
    // Unasked, twice, and after the check was answered: no callback runs, nothing is stored.
    zant->SendIdAuthSuccess();
    zant->SendIdAuthFailed();
    Step(2);
    EXPECT_FALSE(AntiAddictSystem::IsAuthentication());

    zant->idAuth = Answer::Failed;
    Check("张三", "110105194912310021");
    Step(2);
    // The check is already answered and closed, so a late success must not turn the failure into a
    // pass.
    zant->SendIdAuthFailed();
    zant->SendIdAuthSuccess();
    Step(2);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 0);
    EXPECT_FALSE(AntiAddictSystem::IsAuthentication());
    // Two answers came before the check and two after it was closed: 2 + 2 = 4.
    EXPECT_EQ(logs.Count("without a check in progress; ignored"), 4) << logs.Dump();
}

TEST_F(AntiAddictSystemTest, TheComponentsOwnWindowCanPassTheCheck) {
    // No callbacks are handed over here, yet the pass must still be stored.
    AntiAddictSystem::OpenAuthentication();
    EXPECT_EQ(zant->Count("medDoIdAuth"), 1);
    Step(2);
    EXPECT_TRUE(AntiAddictSystem::IsAuthentication());
}

TEST_F(AntiAddictSystemTest, StartUpAskFollowsTheSwitchUntilPassed) {
    zant->allowIdAuth = false;
    EXPECT_FALSE(AntiAddictSystem::IsOpenAuthenticationUiStartApp());
    zant->allowIdAuth = true;
    // The switch is read at each call: flipping it shows at once, without a new Create or a frame.
    EXPECT_TRUE(AntiAddictSystem::IsOpenAuthenticationUiStartApp());
    zant->allowWriteOff = true;
    EXPECT_TRUE(AntiAddictSystem::IsOpenWriteOff());
}

TEST_F(AntiAddictSystemTest, WriteOffClearsEveryPreferenceAndQuits) {
    // Starts at 1 so that the 0 read below must have been written by ClearData; the default of -1
    // there would reveal a missing key.
    engine::PlayerPrefs::SetInt(AntiAddictSystem::kAuthenticationKey, 1);
    engine::PlayerPrefs::SetInt("CoinCount", 900);
    zant->delayFrames = 1;
    AntiAddictSystem::ClearData();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AntiAddictSystem::kAuthenticationKey, -1), 0);
    EXPECT_EQ(zant->Count("clearData"), 1);
    // Quitting waits for the component's answer, while the pass is already withdrawn within the
    // call.
    EXPECT_FALSE(engine::Application::isQuitRequested());
    Step(3);
    // The coin count has nothing to do with the identity check; its loss shows that the whole
    // store is cleared.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("CoinCount"));
    EXPECT_TRUE(engine::Application::isQuitRequested());
}

}  // namespace
