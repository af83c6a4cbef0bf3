/*
 * Wires a scene to the bridge in both directions: button clicks become bridge calls, and
 * interstitial events open message boxes until OnDestroy removes the handlers by the tokens Start
 * kept.
 */
#include "native/TestQZNative.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "native/QZNative.h"
#include "native/TestMessageBox.h"

void TestQZNative::Start() {
    auto* bridge = TARVI::QZNative::Instance();
    interstitialStartToken_ = bridge->OnInterstitialStart.Add([] { TestMessageBox::Show("开始播放插屏了", [] { TestMessageBox::Close(); }); });
    interstitialCloseToken_ = bridge->OnInterstitialClose.Add([] { TestMessageBox::Show("插屏停止", [] { TestMessageBox::Close(); }); });
    subscribed_ = true;

    engine::Transform* root = BtnsRoot.get();
    if (!root) return;
    for (int i = 0; i < root->childCount(); ++i) {
        engine::GameObject* child = root->GetChild(i)->gameObject();
        auto* button = child->GetComponent<engine::Button>();
        if (!button) continue;
        // The name is copied into the handler, so a click acts on the name the button had at
        // Start. A button with a name other than the two tested gets a handler that does nothing.
        const std::string name = child->name();
        button->onClick().Add([name] {
            if (name == "Btn1") {
                TARVI::QZNative::Instance()->Start("com.xxx.xxx");
            } else if (name == "Btn3") {
                TARVI::QZNative::Instance()->ShowInterstitial(TARVI::InterstitialLocation::HomeScreen);
            }
        });
    }
}

void TestQZNative::OnDestroy() {
    // If Start never ran, the tokens are still 0 and there is nothing to remove.
    if (!subscribed_) return;
    auto* bridge = TARVI::QZNative::Instance();
    bridge->OnInterstitialStart.Remove(interstitialStartToken_);
    bridge->OnInterstitialClose.Remove(interstitialCloseToken_);
    subscribed_ = false;
}

ENGINE_REGISTER_COMPONENT(TestQZNative, engine::Component) { t.Field("BtnsRoot", &TestQZNative::BtnsRoot); }
