// Consent: the launch decision from the stored keys and the probe's answers, the consent
// scene and its pages as content, what each page button stores and sends, the tip, and the
// partner tracker gated by the stored choice and held until the choice is settled.
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/consent/ConsentGate.h"
#include "services/consent/GDPRTemplate.h"
#include "services/consent/Gdpr.h"
#include "services/consent/GdprInit.h"
#include "services/consent/TopGdprTips.h"
#include "tests/services/tracking/TrackingFixture.h"

namespace {

using engine::PlayerPrefs;

// Stays offline so that tracked events remain in a queue the tests can read, while the fake
// platform records what goes to the native side. A choice can therefore be checked in three
// places: the stored keys, the bridge calls and the queued records.
class ConsentTest : public TrackingTest {
protected:
    // The consent statics start fresh with every test's game state.
    void SetUp() override {
        TrackingTest::SetUp();
        fake->SetAnswer(126, "GOOGLE_PLAY");
        // Going offline comes before StartClient, so that the client's own start-up reports are
        // not sent either.
        SetOnline(false);  // tracked events wait in the offline queue
        StartClient();
    }

    // The two opt-out keys are inverted: 1 in analytics or advertising means refused and 0 means
    // allowed. Keys(1, 1, 0, 1, 1) is a checked consent-region user who has chosen and refused
    // advertising.
    static void Keys(int checked, int eu, int analytics, int advertising, int chose) {
        PlayerPrefs::SetInt("IsCheaked", checked);
        PlayerPrefs::SetInt(Gdpr::IsEUName, eu);
        PlayerPrefs::SetInt(Gdpr::ANALYTICS, analytics);
        PlayerPrefs::SetInt(Gdpr::ADVERTISING, advertising);
        PlayerPrefs::SetInt(Gdpr::UserChoose, chose);
    }

    // A consent-region user who opted out of advertising reaches the start screen.
    void ShowTipForAnOptOut() {
        Keys(1, 1, 0, 1, 1);
        // The tip needs a finished check. With the stored check at 1, GdprInit::Create finishes at
        // once, so it has to run before TopGdprTips::Create.
        GdprInit::Create();
        TopGdprTips::Create();
        Pump();
    }

    // Opens the consent scene at a page and runs until its component has started.
    Gdpr* OpenScene(int page) {
        Gdpr::ChangeToThis(page);
        Gdpr* gdpr = nullptr;
        // The scene loads over some frames, so the root is looked up afresh after each one. Thirty
        // frames is the limit, and a component that exists but has not started does not end the
        // wait.
        for (int i = 0; i < 30 && !(gdpr && gdpr->IsStart); ++i) {
            Pump();
            engine::GameObject* root = engine::GameObject::Find("GDPR");
            gdpr = root ? root->GetComponent<Gdpr>() : nullptr;
        }
        // Null tells the caller that the scene did not come up in time, so tests assert on the
        // result before using it.
        return gdpr && gdpr->IsStart ? gdpr : nullptr;
    }

    static bool Shown(const engine::Ref<engine::GameObject>& page) { return page && page->activeSelf(); }

    // Gives null both for a path that is not in the scene and for an object without a button. The
    // path is relative to the scene root, as in "bg/firstPage/Accept".
    static engine::Button* ButtonOf(Gdpr* gdpr, const std::string& path) {
        engine::Transform* t = gdpr->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
    }

    // The parameter of each "gdpr" event tracked.
    static std::vector<std::string> GdprTracked() {
        // Reads the offline queue, so it depends on the fixture staying offline: a delivered event
        // would no longer be found here.
        std::vector<std::string> out;
        for (const auto& r : QueuedRecords()) {
            if (r["$action"] == "gdpr") out.push_back(r["v1"].get<std::string>());
        }
        return out;
    }

    // Bridge action 132 carries the advertising consent, "1" for allowed and "0" for refused.
    // Refusing analytics alone still sends "1".
    std::vector<std::string> ConsentSent() const {
        std::vector<std::string> out;
        for (const auto& call : fake->BridgeCalls(132)) out.push_back(call.param());
        return out;
    }
};

// With a stored check the decision falls inside GdprInit::Create, without a frame being run, and
// no probe object is left in the scene. Asking needs a consent-region user who either has not
// chosen or has refused something.
TEST_F(ConsentTest, LaunchDecisionFromStoredKeys) {
    struct Case {
        int eu, analytics, advertising, chose;
        bool ask;
    } cases[] = {
        {1, 0, 0, 1, false},  // consent-region user who chose and opted out of nothing
        {1, 0, 1, 1, true},   // an opt-out: asked again
        {1, 1, 0, 1, true},
        {1, 0, 0, 0, true},   // never chose
        {0, 1, 1, 0, false},  // not a consent-region user
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.eu << c.analytics << c.advertising << c.chose);
        // Clears the result of the row before, so that GDPRChecked and IsConfirmToGDPR come from
        // this row's keys.
        GdprInit::Reset();
        Keys(1, c.eu, c.analytics, c.advertising, c.chose);
        GdprInit::Create();
        EXPECT_TRUE(GdprInit::GDPRChecked);
        EXPECT_EQ(GdprInit::IsConfirmToGDPR, c.ask);
        EXPECT_EQ(engine::GameObject::Find(GdprInit::kObjectName), nullptr);
    }
}

// Of the answers here, "10" ends the probe and asks the user, and "11" ends it and stores the
// check. The others are polled again, up to four times, after which the game goes on without
// asking and stores nothing. An asked user is not stored as checked either.
TEST_F(ConsentTest, ProbeAnswers) {
    struct Case {
        std::vector<std::string> answers;  // one per poll, the last repeated
        bool ask;
        int storedChecked;
        int polls;
    } cases[] = {
        {{"10"}, true, 0, 1},
        {{"00", "11"}, false, 1, 2},
        {{"01"}, false, 0, 4},
        {{""}, false, 0, 4},    // no answer: not taken as consent
        {{"99"}, false, 0, 4},  // an unknown answer neither
        {{"00", "00", "00", "10"}, true, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.back());
        GdprInit::Reset();
        PlayerPrefs::DeleteAll();
        fake->ClearCalls();
        // The fake keeps the lambda beyond this statement and may copy it, so the list and the
        // position are shared through pointers. The index is clamped to the last entry: {"00",
        // "11"} gives "00" on the first poll and "11" on the second, which ends the probe after
        // two.
        auto answers = std::make_shared<std::vector<std::string>>(c.answers);
        auto next = std::make_shared<std::size_t>(0);
        fake->SetAnswer(138, [answers, next](const std::string&) {
            const std::string a = (*answers)[std::min(*next, answers->size() - 1)];
            ++*next;
            return a;
        });
        GdprInit::Create();
        ASSERT_FALSE(GdprInit::GDPRChecked);
        // Long enough for all four polls; the gate test below sees the last one fall between 2.5
        // and 3.5 seconds.
        StepSeconds(6.f);
        EXPECT_TRUE(GdprInit::GDPRChecked);
        EXPECT_EQ(GdprInit::IsConfirmToGDPR, c.ask);
        EXPECT_EQ(PlayerPrefs::GetInt("IsCheaked", 0), c.storedChecked);
        EXPECT_EQ(fake->CountAction(138), c.polls);
        // The probe object has to remove itself once it has its result.
        EXPECT_EQ(engine::GameObject::Find(GdprInit::kObjectName), nullptr);
    }
}

TEST_F(ConsentTest, LaunchOpensTheSceneWithEveryTextFromTheTable) {
    Gdpr::ShowOnAppLaunch();
    Gdpr* gdpr = OpenScene(1);
    ASSERT_NE(gdpr, nullptr) << logs.Dump();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "GDPR");
    EXPECT_EQ(PlayerPrefs::GetInt(Gdpr::IsEUName, 0), 1);
    EXPECT_TRUE(Shown(gdpr->bg));
    EXPECT_TRUE(Shown(gdpr->firstPage));
    EXPECT_FALSE(Shown(gdpr->secondPage));
    ASSERT_TRUE(gdpr->switchbutton1 && gdpr->switchbutton2);

    int filled = 0;
    for (engine::Text* text : gdpr->gameObject()->GetComponentsInChildren<engine::Text>(true)) {
        const std::string& name = text->gameObject()->name();
        // A text object's name is its key in the table, so a text added to the scene needs an "@"
        // name and a matching row. The assertion also stops on an empty name, whose first
        // character reads as the terminating zero.
        ASSERT_EQ(name[0], '@') << name;
        const GDPRTemplate* row = GDPRTemplate::Tem(name);
        ASSERT_NE(row, nullptr) << name;
        // "@1017", the partner links text, is shown with an extra line break at its end; the other
        // texts match their rows exactly.
        const std::string expected = name == "@1017" ? row->text + "\n" : row->text;
        EXPECT_EQ(text->text(), expected) << name;
        ++filled;
    }
    // Without a lower bound the loop above would also pass on a scene with no texts at all.
    EXPECT_GE(filled, 22);
    EXPECT_EQ(logs.Count(engine::LogType::Error), 0) << logs.Dump();

    // A second launch call inside the scene changes nothing.
    PlayerPrefs::SetInt(Gdpr::IsEUName, 0);
    Gdpr::ShowOnAppLaunch();
    // The first launch call wrote 1 to this key, as checked above. It was set to 0 just before the
    // second call, so a value still at 0 shows that the call returned without writing.
    EXPECT_EQ(PlayerPrefs::GetInt(Gdpr::IsEUName, 0), 0);
    EXPECT_FALSE(engine::SceneManager::IsLoadPending());
}

TEST_F(ConsentTest, FirstPageAcceptAllowsEverything) {
    // Starts with both refused, so the zeros checked below must have been written by the button.
    // The default of -1 in those reads keeps a missing key from passing as 0.
    Keys(1, 1, 1, 1, 0);
    Gdpr* gdpr = OpenScene(1);
    ASSERT_NE(gdpr, nullptr);
    ButtonOf(gdpr, "bg/firstPage/Accept")->Press();
    EXPECT_EQ(PlayerPrefs::GetInt(Gdpr::ANALYTICS, -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(Gdpr::ADVERTISING, -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(Gdpr::UserChoose, 0), 1);
    EXPECT_EQ(ConsentSent(), std::vector<std::string>{"1"});
    EXPECT_EQ(GdprTracked(), std::vector<std::string>{"2"});
}

// Walks the pages twice: once leaving the switches by "Next", which discards the change, and once
// by "Accept", which stores it and leads to the warning page. The native side hears of the choice
// when the warning is confirmed.
TEST_F(ConsentTest, AnalyticsOffGoesThroughTheWarning) {
    Gdpr* gdpr = OpenScene(1);
    ASSERT_NE(gdpr, nullptr);
    ButtonOf(gdpr, "bg/firstPage/Next")->Press();
    EXPECT_TRUE(Shown(gdpr->secondPage));
    ButtonOf(gdpr, "bg/secondPage/Next")->Press();
    EXPECT_TRUE(Shown(gdpr->thirdPage));
    Pump();  // the switches start
    ButtonOf(gdpr, "bg/thirdPage/switchbutton1/openbg")->Press();
    EXPECT_FALSE(gdpr->switchbutton1->Ison);
    EXPECT_FLOAT_EQ(gdpr->switchbutton1->dot->anchoredPosition().x, SwitchButton::closePos);

    // "Back" stores nothing and tells the native side nothing.
    ButtonOf(gdpr, "bg/thirdPage/Next")->Press();
    // HasKey is used because a read with a default could not tell "not stored" from "allowed".
    EXPECT_FALSE(PlayerPrefs::HasKey(Gdpr::ANALYTICS));
    EXPECT_TRUE(Shown(gdpr->secondPage));
    ButtonOf(gdpr, "bg/secondPage/Next")->Press();
    EXPECT_TRUE(gdpr->switchbutton1->Ison);  // the page shows the stored choice again
    gdpr->switchbutton1->Click();

    ButtonOf(gdpr, "bg/thirdPage/Accept")->Press();
    // The refusal is stored on leaving the switches, before the warning is answered. The consent
    // message and the UserChoose key wait for the fourth page.
    EXPECT_EQ(PlayerPrefs::GetInt(Gdpr::ANALYTICS, 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(Gdpr::ADVERTISING, -1), 0);
    EXPECT_TRUE(ConsentSent().empty());
    EXPECT_TRUE(Shown(gdpr->fourthPage));
    EXPECT_FALSE(Shown(gdpr->thirdPage));

    ButtonOf(gdpr, "bg/fourthPage/Next")->Press();
    // Advertising was left on, so the native side gets "1" although analytics was refused. With
    // analytics refused, the "gdpr" event itself is not tracked.
    EXPECT_EQ(ConsentSent(), std::vector<std::string>{"1"});
    EXPECT_EQ(PlayerPrefs::GetInt(Gdpr::UserChoose, 0), 1);
    EXPECT_TRUE(GdprTracked().empty());
}

TEST_F(ConsentTest, AdvertisingOffIsSentAsNoConsent) {
    Gdpr* gdpr = OpenScene(3);
    ASSERT_NE(gdpr, nullptr);
    EXPECT_TRUE(Shown(gdpr->thirdPage));
    Pump();
    gdpr->switchbutton2->Click();
    ButtonOf(gdpr, "bg/thirdPage/Accept")->Press();
    EXPECT_TRUE(Shown(gdpr->fourthPage));
    ButtonOf(gdpr, "bg/fourthPage/Accept")->Press();  // back to the switches
    EXPECT_TRUE(Shown(gdpr->thirdPage));
    // Coming back from the warning shows the stored refusal, so the switch is off without another
    // click and the next "Accept" leads to the warning again.
    EXPECT_FALSE(gdpr->switchbutton2->Ison);
    ButtonOf(gdpr, "bg/thirdPage/Accept")->Press();
    ButtonOf(gdpr, "bg/fourthPage/Next")->Press();
    // "Accept" on the switches was pressed twice, but one message is sent, since the first visit
    // to the warning ended by going back.
    EXPECT_EQ(ConsentSent(), std::vector<std::string>{"0"});
    EXPECT_EQ(GdprTracked(), std::vector<std::string>{"1"});
}

TEST_F(ConsentTest, SettingsButtonOpensThePageOfTheChoice) {
    // Advertising allowed leads to page 2, and advertising refused leads straight to the switches
    // on page 3.
    for (auto [advertising, page] : {std::pair{0, 2}, std::pair{1, 3}}) {
        Keys(1, 1, 0, advertising, 1);
        Gdpr::GameSettingButtonGoDGPR();
        EXPECT_EQ(Gdpr::pageNum, page);
        // Puts the shared page number back to 1, so the next pass has to set it itself.
        Gdpr::pageNum = 1;
    }
}

TEST_F(ConsentTest, TipShowsOnceForAnOptOutAndOpensTheSwitches) {
    ShowTipForAnOptOut();
    ASSERT_TRUE(TopGdprTips::Inst);
    EXPECT_TRUE(TopGdprTips::isshow);
    EXPECT_FALSE(TopGdprTips::ButtonShow);
    engine::Transform* text = TopGdprTips::Inst->transform()->Find("bg/Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->gameObject()->GetComponent<engine::Text>()->text(), GDPRTemplate::Tem("@1023")->text);
    // The slide-in takes about a second; after 1.1 seconds the tip must rest at its final
    // position.
    StepSeconds(1.1f);
    EXPECT_EQ(TopGdprTips::Inst->rect->anchoredPosition(), engine::Vector2(0, 0));

    // A second call while the tip is up reuses it: ButtonShow turns true and no second tip object
    // appears.
    TopGdprTips::Create();
    EXPECT_TRUE(TopGdprTips::ButtonShow);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<TopGdprTips>().size(), 1u);

    int levelEnds = 0;
    TopGdprTips::SetOutGameLevelEnd([&] { ++levelEnds; });
    // One press does three things: it runs the level-end callback, marks the tip as not shown and
    // asks for page 3, the switches.
    TopGdprTips::Inst->transform()->Find("bg")->gameObject()->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(levelEnds, 1);
    EXPECT_FALSE(TopGdprTips::isshow);
    EXPECT_EQ(Gdpr::pageNum, 3);

    // The opt-out is gone: the next start screen takes the tip away.
    Gdpr* gdpr = OpenScene(3);
    ASSERT_NE(gdpr, nullptr);
    Keys(1, 1, 0, 0, 1);
    TopGdprTips::Create();
    EXPECT_FALSE(TopGdprTips::ButtonShow);
}

// Taking the tip away must clear both Inst and isshow; if either stayed set, a later opt-out might
// not bring the tip back. The second opt-out is for analytics where the first was for advertising,
// so both kinds are seen to raise it.
TEST_F(ConsentTest, TipTakenAwayWithTheOptOutComesBackWithANewOne) {
    ShowTipForAnOptOut();
    ASSERT_TRUE(TopGdprTips::Inst);
    Keys(1, 1, 0, 0, 1);
    TopGdprTips::Create();
    // The frame lets the removal take effect before Inst is read.
    Pump();
    EXPECT_FALSE(TopGdprTips::Inst);
    EXPECT_FALSE(TopGdprTips::isshow);
    Keys(1, 1, 1, 0, 1);
    TopGdprTips::Create();
    Pump();
    EXPECT_TRUE(TopGdprTips::Inst);
    EXPECT_TRUE(TopGdprTips::isshow);
}

// Both opt-outs are set in both halves, so neither is what holds the tip back. In the first half
// the check has not finished, and in the second the user is not in the consent region.
TEST_F(ConsentTest, NoTipBeforeTheProbeOrWithoutAnOptOut) {
    GdprInit::Reset();
    Keys(0, 1, 1, 1, 1);
    TopGdprTips::Create();  // the probe has not finished
    Pump();
    EXPECT_FALSE(TopGdprTips::Inst);
    GdprInit::GDPRChecked = true;
    Keys(1, 0, 1, 1, 1);
    TopGdprTips::Create();
    Pump();
    EXPECT_FALSE(TopGdprTips::Inst);
}

TEST_F(ConsentTest, DeclinedAnalyticsSendsNothingToTheTracker) {
    SetOnline(true);
    StepUntil(ClientIdle);
    // Counted after the client has gone idle, so start-up traffic cannot be mistaken for the
    // "allowed" event awaited below.
    const std::size_t before = server.Accepted().size();
    PlayerPrefs::SetInt(Gdpr::ANALYTICS, 1);
    CopperHearthHelper::TrackJust("declined");
    CopperHearthHelper::Track("declined");
    StepSeconds(3.f);
    StepUntil(ClientIdle);
    // Allowing analytics again proves that the server can be reached, so the absence of "declined"
    // is due to the stored choice. It also shows that the refused events were not kept and sent
    // later.
    PlayerPrefs::SetInt(Gdpr::ANALYTICS, 0);
    CopperHearthHelper::TrackJust("allowed");
    ASSERT_TRUE(StepUntil([&] { return server.Accepted().size() > before; }));
    for (const auto& e : server.Accepted()) EXPECT_NE(e["$action"], "declined");
}

// How the user's choice gets settled on a first launch, and whether analytics is allowed.
enum class Settle { CheckedBefore, ProbeFindsConsent, ProbeGivesUp, UserAccepts, UserDeclinesAnalytics };

// A first launch on which the user's choice is not settled yet: the client starts online
// with its first-install reports due.
class ConsentGateTest : public ConsentTest, public testing::WithParamInterface<Settle> {
protected:
    // Calls TrackingTest::SetUp directly and skips ConsentTest's version, which would go offline
    // and start the client too early. The check has to be reset and the install key set to 0
    // before StartClient, so that the client starts unsettled with its install reports due.
    void SetUp() override {
        TrackingTest::SetUp();
        fake->SetAnswer(126, "GOOGLE_PLAY");
        GdprInit::Reset();
        PlayerPrefs::SetInt(CopperHearthHelper::INSTALL_KEY, 0);
        StartClient();
    }

    std::vector<std::string> Delivered() {
        std::vector<std::string> out;
        for (const auto& e : server.Accepted()) out.push_back(e["$action"].get<std::string>());
        return out;
    }
    static bool Has(const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    }
};

// Runs once for each way of settling the choice. Four items are held first; then they are either
// delivered or dropped, and what is tracked afterwards follows the same choice without being held.
TEST_P(ConsentGateTest, NothingLeavesBeforeTheChoiceIsSettledThenOnlyWhatWasAllowed) {
    CopperHearthHelper::TrackJust("early_now");
    CopperHearthHelper::Track("early_batch", engine::Args::Of(7));
    // Gives both the immediate event and the batched one time to go out, so that zero requests
    // means they were held and not that the test looked too early.
    StepSeconds(3.f);
    Frames(30);
    EXPECT_EQ(server.RequestCount(), 0);
    EXPECT_TRUE(server.InstallQueries().empty());
    EXPECT_EQ(ConsentGate::HeldCount(), 4u);  // "$install", the install report, the two events

    bool allowed = true;
    switch (GetParam()) {
        case Settle::CheckedBefore:
            PlayerPrefs::SetInt("IsCheaked", 1);
            GdprInit::Create();
            break;
        case Settle::ProbeFindsConsent:
            fake->SetAnswer(138, "11");
            GdprInit::Create();
            // A probe needs a frame to get its answer, unlike the stored check above, which
            // settles inside Create.
            Pump();
            break;
        case Settle::ProbeGivesUp:  // no scene is asked: the game goes on as for consent
            fake->SetAnswer(138, "00");
            GdprInit::Create();
            // Of the 3.5 seconds stepped in all, the first 2.5 must not settle anything, although
            // several polls have already been answered with "00".
            StepSeconds(2.5f);
            EXPECT_EQ(ConsentGate::HeldCount(), 4u) << "held until the last poll";
            StepSeconds(1.f);
            break;
        case Settle::UserAccepts:
        case Settle::UserDeclinesAnalytics: {
            fake->SetAnswer(138, "10");
            GdprInit::Create();
            Pump();
            ASSERT_TRUE(GdprInit::IsConfirmToGDPR);
            Gdpr* gdpr = OpenScene(3);
            ASSERT_NE(gdpr, nullptr);
            Pump();
            EXPECT_EQ(server.RequestCount(), 0) << "the scene is up, nothing chosen yet";
            if (GetParam() == Settle::UserAccepts) {
                // With both switches on, "Accept" on the third page settles the choice at once and
                // no warning page follows.
                ButtonOf(gdpr, "bg/thirdPage/Accept")->Press();
                break;
            }
            allowed = false;
            gdpr->switchbutton1->Click();
            ButtonOf(gdpr, "bg/thirdPage/Accept")->Press();
            Frames(10);
            EXPECT_EQ(ConsentGate::HeldCount(), 4u) << "the warning page is no choice yet";
            ButtonOf(gdpr, "bg/fourthPage/Next")->Press();
            break;
        }
    }
    // The queue empties either way: allowed items are passed on and refused ones are dropped. The
    // checks below tell the two apart.
    EXPECT_EQ(ConsentGate::HeldCount(), 0u);
    if (allowed) {
        // Released items still go through the client's own sending, so they are waited for. The
        // install report shows up as a query, the other three as accepted events.
        ASSERT_TRUE(StepUntil([&] {
            const auto d = Delivered();
            return Has(d, "early_now") && Has(d, "early_batch") && Has(d, "$install") && server.InstallQueries().size() == 1;
        })) << logs.Dump();
        CopperHearthHelper::TrackJust("after");
        EXPECT_EQ(ConsentGate::HeldCount(), 0u);
        ASSERT_TRUE(StepUntil([&] { return Has(Delivered(), "after"); }));
        return;
    }
    CopperHearthHelper::TrackJust("later");
    StepSeconds(3.f);
    Frames(30);
    EXPECT_EQ(server.RequestCount(), 0);
    EXPECT_TRUE(server.InstallQueries().empty());
    // A refused event must not be parked in the offline list either, from where it could be sent
    // later.
    EXPECT_TRUE(VHBrokenNetworkLog::jsonList.empty());
}

std::string SettleName(const testing::TestParamInfo<Settle>& info) {
    // Indexed by the enumerator's value, so the order must match Settle, and a new enumerator
    // needs its name at the same position. GoogleTest accepts letters, digits and underscores in
    // these names.
    static const char* const names[] = {"CheckedBefore", "ProbeFindsConsent", "ProbeGivesUp", "UserAccepts", "UserDeclinesAnalytics"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Choices, ConsentGateTest,
                         testing::Values(Settle::CheckedBefore, Settle::ProbeFindsConsent, Settle::ProbeGivesUp, Settle::UserAccepts,
                                         Settle::UserDeclinesAnalytics),
                         SettleName);

}  // namespace
