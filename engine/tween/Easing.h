#pragma once
// Easing curves by kind and by name. Evaluate maps a time fraction 0..1 to a progress
// fraction; back and elastic curves overshoot outside 0..1 on purpose.
#include <optional>
#include <string>
#include <string_view>

namespace engine::tween {

enum class Ease {
    Unset = 0,  // the default: OutQuad
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

class Easing {
public:
    static constexpr Ease Default = Ease::OutQuad;
    static float Evaluate(Ease ease, float t);
    // "OutQuad", "InOutSine", "Linear", ... (case ignored); nullopt for unknown names.
    static std::optional<Ease> FromName(std::string_view name);
    static const char* Name(Ease ease);
};

}  // namespace engine::tween
