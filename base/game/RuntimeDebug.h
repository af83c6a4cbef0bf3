#pragma once
// The game's own form of the hidden debug switch: it starts when it is created, logs the
// flip as a plain line, and while the switch is on shows the device id from the native
// bridge in red across the screen (full width, 100 pixels high, its top at half the screen
// height), above every other canvas. Turning the switch off again hides the label.
#include <string>

#include "base/RuntimeDebug.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

namespace game {

class RuntimeDebug : public ::RuntimeDebug {
public:
    // How the device id label is drawn; pixels.
    struct LabelStyle {
        engine::Color color = engine::Color::White();
        engine::TextAnchor alignment = engine::TextAnchor::UpperLeft;
        int fontSize = 14;
        bool wordWrap = false;
    };

    // True while the device id label is shown; follows IsSomethingEnabled.
    bool IsShowUi = false;
    LabelStyle style;

    void Awake() override;
    void Start() override {}
    // The label's text, or null before the component came to life.
    engine::Text* label() const { return label_.get(); }

protected:
    void OnStateFlipped() override;

private:
    engine::Ref<engine::Text> label_;
};

}  // namespace game
