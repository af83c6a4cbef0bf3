#pragma once
// Plays a timeline asset: its clips' behaviours get their play hook when the play reaches
// the clip's start and their pause hook at its end (or when the director pauses or stops
// inside it). Advances once per frame in the animation phase, after animators.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/PlayableBehaviour.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {

enum class PlayState { Paused = 0, Playing = 1 };
// At the end: stop (None), stay on the last frame (Hold) or start over (Loop).
enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };

class PlayableDirector : public Component {
public:
    PlayableDirector();
    ~PlayableDirector() override;

    std::shared_ptr<TimelineAsset> playableAsset;
    bool playOnAwake = false;
    int extrapolationMode = static_cast<int>(DirectorWrapMode::None);  // DirectorWrapMode
    bool unscaledTime = false;

    // Starts from the beginning (a missing asset logs one line and plays nothing).
    void Play();
    void Play(std::shared_ptr<TimelineAsset> asset);
    void Pause();
    void Resume();
    // Ends the play: pause hooks of running clips, graph stop, then the stopped event.
    void Stop();

    double time() const { return time_; }
    // Moves the play head; clips are entered and left as they would be by playing there.
    void SetTime(double t);
    double duration() const;
    PlayState state() const { return playing_ && !paused_ ? PlayState::Playing : PlayState::Paused; }

    Event<PlayableDirector&> played;
    Event<PlayableDirector&> paused;
    Event<PlayableDirector&> stopped;

    // Advances the play by dt seconds (the frame loop calls it).
    void Tick(float dt);
    static void UpdateAll();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Running {
        const TimelineClip* clip = nullptr;
        std::unique_ptr<PlayableBehaviour> behaviour;
        bool active = false;
        bool done = false;  // instant clips and clips passed in one jump play once per pass
    };
    void Build();
    GameObject* FindBinding(const std::string& path) const;
    void Evaluate(double to);
    void Hook(Running& r, int which);
    void EndPlay(bool notify);

    std::shared_ptr<TimelineAsset> playing_asset_;
    std::vector<Running> running_;
    double time_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    unsigned generation_ = 0;  // bumped whenever running_ is rebuilt or cleared
};

}  // namespace engine
