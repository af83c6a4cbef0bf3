#pragma once
// The diagnostic scene's minimal message box: a text and an OK button on a copy of the
// template "UI/Prefabs/TestMessageBox". Open boxes form a stack; Close removes the top one,
// whichever box's OK was pressed. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class TestMessageBox : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UI/Prefabs/TestMessageBox";

    engine::Ref<engine::Button> okBtn;
    engine::Ref<engine::Text> messageText;

    // Open boxes, the newest last.
    static inline std::vector<engine::Ref<engine::GameObject>> uistack;
    // Where boxes are placed: the object "UIRoot", looked up when not known (or gone).
    static inline engine::Ref<engine::Transform> UIRoot;

    // Places a new box under UIRoot with the message; onOK runs when its OK is pressed.
    static void Show(const std::string& message, std::function<void()> onOK);
    // Destroys the top box; nothing when none is open.
    static void Close();
};
