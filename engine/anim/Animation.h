#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace engine {

// The legacy single-clip player (a camera's fly-over, for one): plays a named clip for its
// length in scaled time. Nothing is animated; the renderer reads what plays.
class Animation : public Component {
public:
    std::string clip;
    float clipLength = 1;  // seconds
    bool playAutomatically = true;

    void Play() { Play(clip); }
    void Play(const std::string& name);
    void Stop();
    bool isPlaying() const { return !playing_.empty(); }
    bool IsPlaying(const std::string& name) const { return playing_ == name; }
    float time() const { return time_; }

    void Start() override;
    void Update() override;

private:
    std::string playing_;
    float time_ = 0;
};

}  // namespace engine
