#pragma once
// Fills the Text on its object with the text table's entry for key in the current
// language, so that templates carry keys and never the words themselves.
#include <string>

#include "engine/scene/Component.h"

class LocalizedText : public engine::Component {
public:
    std::string key;
    void Awake() override;
};
