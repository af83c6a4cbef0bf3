#pragma once
// The stage strip of the start screen and the HUD: this stage's badge, the next stage's
// badge, and one LevelTipItem per level of this stage under the grid, named "1", "2", ...
#include <vector>

#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "ui/widgets/LevelTipItem.h"

namespace engine {
class Transform;
}

class StageStrip {
public:
    static inline const std::string kIconFolder = "UI/StageIcon/";

    // cells (when given) receives the cells in strip order.
    static void Build(engine::Transform* grid, engine::Image* leftIcon, engine::Image* rightIcon,
                      std::vector<engine::Ref<LevelTipItem>>* cells = nullptr);
    // The stage shown on the right of a stage: the next one, or stage 1 after the last
    // stage the stage map holds (under a body-change flag the map holds fewer stages than
    // the table has rows).
    static int NextStage(int stage);
};
