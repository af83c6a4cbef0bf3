/*
 * Checks the shipped UI templates of the review panel and the real-name card rather than their
 * behaviour. Templates are loaded by path and either instantiated, to inspect the wired fields,
 * size and first scale, or read as raw data, to see what the start screen contains. No frames are
 * stepped, so what is seen is the state right after loading.
 */
#include <string>

#include "engine/scene/Prefab.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/china/RealNameAuthentication.h"
#include "tests/services/china/ChinaFixture.h"

namespace {

class ChinaContentTest : public ChinaTest {
protected:
    // Returns null after recording a failure when the template is missing, so callers assert on
    // the result before using it.
    engine::GameObject* Load(const std::string& path) {
        auto prefab = engine::Resources::Load<engine::Prefab>(path);
        EXPECT_NE(prefab, nullptr) << path;
        return prefab ? engine::Content::Instantiate(*prefab) : nullptr;
    }
};

TEST_F(ChinaContentTest, TemplatesWireEveryNodeTheWidgetsUse) {
    engine::GameObject* five = Load("UI/Prefab/FiveStarRate");
    ASSERT_NE(five, nullptr);
    auto* rate = five->GetComponent<FiveStarRate>();
    ASSERT_NE(rate, nullptr);
    EXPECT_TRUE(rate->GoldImg);
    EXPECT_TRUE(rate->jiangliNum);
    ASSERT_TRUE(rate->open);
    ASSERT_TRUE(rate->close);
    // A template that wires both fields to the same node would pass the two checks above, so the
    // nodes are compared as well.
    EXPECT_NE(rate->open->gameObject(), rate->close->gameObject());

    engine::GameObject* real = Load("UI/Prefab/RealNameAuthentication");
    ASSERT_NE(real, nullptr);
    auto* widget = real->GetComponent<RealNameAuthentication>();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->Button);
    EXPECT_TRUE(widget->RewardText);
    EXPECT_TRUE(widget->getReward);
    EXPECT_TRUE(widget->tips);

    // Both sit inside the 1080 x 1920 canvas.
    for (engine::GameObject* go : {five, real}) {
        // The cast gives null if the root has a plain transform, which has no size to compare.
        auto* rect = dynamic_cast<engine::RectTransform*>(go->transform());
        ASSERT_NE(rect, nullptr);
        EXPECT_LE(rect->sizeDelta().x, 1080.f);
        EXPECT_LE(rect->sizeDelta().y, 1920.f);
    }
    // Catches problems that loading only logs and that leave the fields checked above intact.
    EXPECT_EQ(logs.Count(engine::LogType::Error), 0) << logs.Dump();
}

TEST_F(ChinaContentTest, TheStartScreenCarriesBothWidgets) {
    auto tap = engine::Resources::Load<engine::Prefab>("UI/Prefab/TapView");
    ASSERT_NE(tap, nullptr);
    int found = 0;
    // Reads the template's own data without building the screen. A child that refers to another
    // template names it under "template"; the others yield an empty string and are passed over.
    for (const auto& child : tap->root["children"]) {
        const std::string name = child.value("template", "");
        if (name == "UI/Prefab/FiveStarRate" || name == "UI/Prefab/RealNameAuthentication") ++found;
    }
    EXPECT_EQ(found, 2);
}

TEST_F(ChinaContentTest, NeitherWidgetShowsOnTheFrameTheStartScreenIsMade) {
    // The start screen appears at once after the loading bar: its first drawn frame comes
    // before the widgets' start, and must not flash the review panel or the real-name card.
    for (const char* path : {"UI/Prefab/FiveStarRate", "UI/Prefab/RealNameAuthentication"}) {
        engine::GameObject* go = Load(path);
        ASSERT_NE(go, nullptr);
        // No frame has run since Load, so the zero scale must already be there without help from
        // the widgets' start.
        EXPECT_EQ(go->transform()->localScale(), engine::Vector3(0, 0, 0)) << path;
    }
}

}  // namespace
