/*
 * Shows one tutorial step at a time. Init places the arrow and picks the first step, and later
 * steps arrive as GUIDE_NEXT_STEP events, which lead to the same ShowStep.
 */
#include "ui/views/GuideView.h"

#include <string>

#include "engine/scene/TypeRegistry.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "ui/widgets/UiNodes.h"

void GuideView::Awake() {
    StepText2 = uinodes::Get<engine::Text>(transform(), "Step2/BG/DargToAim");
    ArrowNode = uinodes::Node(transform(), "ArrowNode");
    // Missing nodes are stored as empty refs too, so index i always stands for step i + 1.
    for (int i = 1; i <= 3; ++i) StepNodeList.emplace_back(uinodes::Node(transform(), "Step" + std::to_string(i)));
    EventListenerManager::RegisterEventListener<int>(this, ConstantDefine::GUIDE_NEXT_STEP, [this](int step) { ShowStep(step); });
}

void GuideView::Init(const engine::Args& args) {
    BaseView::Init(args);
    auto* target = args.Get<engine::Transform*>(0, nullptr);
    if (target && ArrowNode) {
        engine::Vector3 p = CommonHelper::WorldPosToUiPos(target->position());
        // The arrow sits 1 unit above the target and is placed just once; it doesn't follow a
        // moving target.
        ArrowNode->SetPosition({p.x, p.y + 1, p.z});
    }
    ShowStep(args.Get<int>(1, 1));
    if (StepText2) StepText2->SetText("触碰可射击靶子!!");
}

void GuideView::ShowStep(int step) {
    // Step 1 leaves the arrow as it is; later steps switch it on.
    if (step > 1 && ArrowNode && !ArrowNode->gameObject()->activeSelf()) ArrowNode->gameObject()->SetActive(true);
    for (std::size_t i = 0; i < StepNodeList.size(); ++i) {
        engine::Transform* node = StepNodeList[i].get();
        if (!node) continue;
        // A step outside 1 to 3, such as 4, matches no node and so hides them all.
        const bool shown = static_cast<int>(i) + 1 == step;
        node->gameObject()->SetActive(shown);
        if (shown && step == 2) uinodes::SetActive(node->Find("BG"), true);
    }
}

void GuideView::OnDestroy() {
    EventListenerManager::UnregisterEventListener(this, ConstantDefine::GUIDE_NEXT_STEP);
    BaseView::OnDestroy();
}

ENGINE_REGISTER_COMPONENT(GuideView, BaseView) {}
