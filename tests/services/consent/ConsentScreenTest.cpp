// The consent screens as the player uses them: the tip the start screen puts up for a user
// who opted out, and the partners' privacy links on the switch page, clicked through the
// event system.
#include "engine/app/Application.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "services/consent/Gdpr.h"
#include "services/consent/GdprInit.h"
#include "services/consent/GdprLinkClick.h"
#include "services/consent/TopGdprTips.h"
#include "tests/ui/WindowsFixture.h"
#include "ui/views/TapView.h"

namespace {

using engine::PlayerPrefs;

class ConsentScreenTest : public uitest::WindowsTest {
protected:
    // A consent-region user whose probe has finished, with or without an opt-out.
    static void User(bool optedOut) {
        PlayerPrefs::SetInt(Gdpr::IsEUName, 1);
        PlayerPrefs::SetInt(Gdpr::UserChoose, 1);
        PlayerPrefs::SetInt(Gdpr::ADVERTISING, optedOut ? 1 : 0);
        GdprInit::GDPRChecked = true;
    }
    bool InConsentScene(int frames = 30) {
        for (int i = 0; i < frames; ++i) {
            if (engine::SceneManager::GetActiveScene().name() == Gdpr::kSceneName) return true;
            Step();
        }
        return false;
    }
};

TEST_F(ConsentScreenTest, StartScreenPutsUpTheTipAndATapOpensTheSwitches) {
    User(true);
    auto* tap = UIManager::OpenWindow<TapView>();
    ASSERT_NE(tap, nullptr);
    Step();
    ASSERT_TRUE(TopGdprTips::Inst) << logs.Dump();
    StepSeconds(1.1f);  // slid in
    Click(TopGdprTips::Inst.get(), "bg");
    EXPECT_FALSE(TopGdprTips::isshow);
    EXPECT_EQ(Gdpr::pageNum, 3);
    ASSERT_TRUE(InConsentScene());
    Step(2);
    engine::GameObject* root = engine::GameObject::Find(Gdpr::kSceneName);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->GetComponent<Gdpr>()->thirdPage->activeSelf());
}

TEST_F(ConsentScreenTest, NoTipWithoutAnOptOut) {
    User(false);
    UIManager::OpenWindow<TapView>();
    Step(2);
    EXPECT_FALSE(TopGdprTips::Inst);
}

TEST_F(ConsentScreenTest, TappingAPartnerLinkOpensItsAddress) {
    UIManager::OpenWindow<TapView>();  // the window root with the event system
    Gdpr::ChangeToThis(3);
    ASSERT_TRUE(InConsentScene());
    Step(2);
    engine::GameObject* root = engine::GameObject::Find(Gdpr::kSceneName);
    ASSERT_NE(root, nullptr);
    engine::Transform* node = root->transform()->Find("bg/thirdPage/@1017");
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->gameObject()->GetComponent<GdprLinkClick>(), nullptr);
    auto* text = node->gameObject()->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    engine::Canvas::ForceUpdateCanvases();

    // A point on a link and one on the text beside the links, found on the drawn text.
    auto* rt = dynamic_cast<engine::RectTransform*>(node);
    const auto corners = rt->GetWorldCorners();
    engine::Vector2 onLink{-1, -1}, beside{-1, -1};
    std::string link;
    for (float y = corners[1].y - 2; y > corners[0].y && link.empty(); y -= 3) {
        for (float x = corners[0].x + 2; x < corners[2].x; x += 3) {
            link = text->FindLinkAt({x, y}, nullptr);
            if (!link.empty()) {
                onLink = {x, y};
                break;
            }
        }
    }
    ASSERT_FALSE(link.empty());
    EXPECT_EQ(link.rfind("https://", 0), 0u) << link;
    beside = {corners[0].x + 1, corners[0].y + 1};
    ASSERT_EQ(text->FindLinkAt(beside, nullptr), "");

    ClickAt(beside);
    EXPECT_EQ(engine::Application::lastOpenedURL(), "");
    ClickAt(onLink);
    EXPECT_EQ(engine::Application::lastOpenedURL(), link);
}

}  // namespace
