#pragma once
// The tutorial overlay of the first level: an arrow over the throwing target and the text
// of the current tutorial step.
#include <vector>

#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "ui/BaseView.h"

class GuideView : public BaseView {
public:
    engine::Ref<engine::Transform> ArrowNode;
    std::vector<engine::Ref<engine::Transform>> StepNodeList;  // "Step1" to "Step3"
    engine::Ref<engine::Text> StepText2;

    void Awake() override;
    // [target node (world), step]
    void Init(const engine::Args& args) override;
    void OnDestroy() override;

    void ShowStep(int step);
};
