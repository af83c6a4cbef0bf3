#pragma once
// A choice among text options. Picking an entry (SetValue, or a click on the list the
// renderer shows) changes the value and tells the listeners; SetValueWithoutNotify does not.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Text;

class Dropdown : public Component, public IPointerClickHandler {
public:
    const std::vector<std::string>& options() const { return options_; }
    void SetOptions(std::vector<std::string> options);
    void AddOptions(const std::vector<std::string>& options);
    void ClearOptions();
    int value() const { return value_; }
    // Clamped to the options; listeners hear of a change.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // The list is open after a click until a value is picked.
    bool isExpanded() const { return expanded_; }
    // The text that shows the chosen option.
    Text* captionText() const;
    void RefreshShownValue();

    Event<int>& onValueChanged() { return onValueChanged_; }

    void OnPointerClick(PointerEventData& eventData) override;
    static void Reflect(TypeBuilder<Dropdown>& t);
    void Start() override { RefreshShownValue(); }

private:
    int Clamp(int v) const;

    std::vector<std::string> options_;
    int value_ = 0;
    bool interactable_ = true;
    bool expanded_ = false;
    Ref<Text> captionText_;
    Event<int> onValueChanged_;
};

}  // namespace engine
