/*
 * Holds the options and the chosen index, and copies the chosen option into the caption text. The
 * setters clamp the index before storing it, since RefreshShownValue uses it to index the options
 * directly. Of the ways to change the value, SetValue is the one that calls the listeners.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/ui/Text.h"

namespace engine {

// The empty list is handled apart because its upper bound would be -1, below the lower bound,
// which std::clamp does not allow. With 3 options, 7 becomes 2.
int Dropdown::Clamp(int v) const { return options_.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options_.size()) - 1); }

void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    // A shorter list can leave the old index past its end.
    value_ = Clamp(value_);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::SetValue(int value) {
    int v = Clamp(value);
    // Comes before the comparison, so that picking the option already chosen still closes the
    // list.
    expanded_ = false;
    if (v == value_) return;
    value_ = v;
    RefreshShownValue();
    // Called last, so listeners find the new value and caption in place.
    onValueChanged_.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int value) {
    value_ = Clamp(value);
    RefreshShownValue();
}

Text* Dropdown::captionText() const { return captionText_.get(); }

void Dropdown::RefreshShownValue() {
    if (Text* t = captionText_.get()) t->SetText(options_.empty() ? std::string() : options_[static_cast<std::size_t>(value_)]);
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !interactable_ || !isActiveAndEnabled()) return;
    expanded_ = !expanded_;
}

void Dropdown::Reflect(TypeBuilder<Dropdown>& t) {
    t.Field("options", &Dropdown::options_)
        .Field("value", &Dropdown::value_)
        .Field("interactable", &Dropdown::interactable_)
        .Field("captionText", &Dropdown::captionText_);
}

ENGINE_REGISTER_COMPONENT(Dropdown, Component) { Dropdown::Reflect(t); }

}  // namespace engine
