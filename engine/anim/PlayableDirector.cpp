/*
 * Plays a timeline by building one behaviour per clip and calling its hooks as the play head
 * moves. Live runs Tick on enabled directors; Tick moves time_ and calls Evaluate, which starts,
 * updates and ends clips in start order. Hooks and events run outside code that may destroy, stop
 * or restart the director, so loops that call hooks compare a Ref to it and a copy of generation_
 * before going on. Entries of running_ point into playing_asset_, which is therefore held for the
 * whole play.
 */
#include "engine/anim/PlayableDirector.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

namespace {
ComponentSystem<PlayableDirector>& Live() {
    // The system is allocated and not deleted, so it still exists for directors destroyed while
    // the program exits.
    static auto* system = new ComponentSystem<PlayableDirector>(FrameOrder::Directors, [](PlayableDirector& d) {
        if (d.isActiveAndEnabled()) d.Tick(d.unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    });
    return *system;
}
enum HookKind { GraphStart, GraphStop, BehaviourPlay, BehaviourPause, Frame };
}  // namespace

PlayableDirector::PlayableDirector() { TimelineAsset::RegisterLoader(); }

PlayableDirector::~PlayableDirector() { Live().Remove(this); }

void PlayableDirector::Awake() {
    if (playOnAwake && playableAsset) Play();
}

void PlayableDirector::OnEnable() { Live().Add(this); }

void PlayableDirector::OnDisable() { Live().Remove(this); }

double PlayableDirector::duration() const {
    // During a play the asset being played counts, even if playableAsset has been changed since.
    const auto& a = playing_ ? playing_asset_ : playableAsset;
    return a ? a->duration : 0.0;
}

void PlayableDirector::Hook(Running& r, int which) {
    PlayableBehaviour* b = r.behaviour.get();
    if (!b) return;
    const std::string& type = r.clip->type;
    // Exceptions from a behaviour end here with a log line, so one failing clip does not keep the
    // others from running.
    try {
        switch (which) {
            case GraphStart: b->OnGraphStart(); break;
            case GraphStop: b->OnGraphStop(); break;
            case BehaviourPlay: b->OnBehaviourPlay(); break;
            case BehaviourPause: b->OnBehaviourPause(); break;
            // The behaviour gets time relative to its clip: a play head at 2.5 in a clip that
            // starts at 2 gives 0.5.
            case Frame: b->ProcessFrame(static_cast<float>(time_ - r.clip->start)); break;
        }
    } catch (const std::exception& e) {
        Debug::LogError("Timeline clip " + type + " threw: " + e.what());
    } catch (...) {
        Debug::LogError("Timeline clip " + type + " threw");
    }
}

// Searches below the director's own object first, then from the root objects. For "Door/Handle" it
// takes a root named "Door" and looks for "Handle" under it; a root without that child is passed
// over, so a later root of the same name can still match.
GameObject* PlayableDirector::FindBinding(const std::string& path) const {
    if (Transform* t = gameObject() ? gameObject()->transform()->Find(path) : nullptr) return t->gameObject();
    const auto slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (GameObject* go : GameObject::AllObjects()) {
        if (go->transform()->parent() || go->name() != first) continue;
        if (slash == std::string::npos) return go;
        if (Transform* t = go->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

void PlayableDirector::Build() {
    // Tells loops still walking the old list in an outer call that their entries are gone.
    ++generation_;
    running_.clear();
    for (const auto& track : playing_asset_->tracks) {
        GameObject* bound = nullptr;
        if (track.binding) {
            bound = FindBinding(*track.binding);
            if (!bound) {
                Debug::LogWarning("Timeline " + playing_asset_->assetPath() + " track \"" + track.name + "\": no object at \"" +
                                  *track.binding + "\"");
            }
        }
        for (const auto& clip : track.clips) {
            const PlayableRegistry::Entry* entry = PlayableRegistry::Find(clip.type);
            if (!entry) continue;
            Running r;
            r.clip = &clip;
            r.behaviour = entry->create();
            r.behaviour->director_ = this;
            r.behaviour->clipStart_ = clip.start;
            r.behaviour->clipDuration_ = clip.duration;
            r.behaviour->binding_ = bound;
            // An unknown or unreadable field is only a warning, and the clip still plays.
            for (auto it = clip.fields.begin(); it != clip.fields.end(); ++it) {
                const FieldInfo* f = entry->type ? entry->type->FindField(it.key()) : nullptr;
                std::string err;
                if (!f) {
                    Debug::LogWarning("Timeline clip " + clip.type + ": no field \"" + it.key() + "\"");
                } else if (!f->read(r.behaviour.get(), it.value(), nullptr, err)) {
                    Debug::LogWarning("Timeline clip " + clip.type + ": field \"" + it.key() + "\": " + err);
                }
            }
            running_.push_back(std::move(r));
        }
    }
    // Clips in start order across tracks, so hooks run in time order.
    std::stable_sort(running_.begin(), running_.end(),
                     [](const Running& a, const Running& b) { return a.clip->start < b.clip->start; });
}

void PlayableDirector::Play() {
    if (!playableAsset) {
        Debug::LogWarning("PlayableDirector on " + (gameObject() ? gameObject()->name() : std::string("?")) +
                          ": no timeline to play");
        return;
    }
    if (isActiveAndEnabled()) Live().Add(this);
    // The old play gets its pause and graph stop hooks, but not the stopped event.
    if (playing_) EndPlay(false);
    playing_asset_ = playableAsset;
    Build();
    playing_ = true;
    paused_ = false;
    time_ = 0;
    Ref<PlayableDirector> self(this);
    // Read after Build, which changes the counter; an earlier copy would end the loop below at
    // once.
    const unsigned gen = generation_;
    for (std::size_t i = 0; i < running_.size() && self && gen == generation_; ++i) Hook(running_[i], GraphStart);
    if (!self || gen != generation_) return;
    played.Invoke(*this);
    if (!self || gen != generation_) return;
    // Clips that start at 0 begin within this call instead of waiting for the next Tick.
    Evaluate(0);
}

void PlayableDirector::Play(std::shared_ptr<TimelineAsset> asset) {
    playableAsset = std::move(asset);
    Play();
}

// A clip goes from waiting to active to done. When the head moves from 1.0 to 1.5 over a clip at
// 1.1 lasting 0.2, the clip gets its play hook and its pause hook in the same pass, with no frame
// between.
void PlayableDirector::Evaluate(double to) {
    Ref<PlayableDirector> self(this);
    const unsigned gen = generation_;
    for (std::size_t i = 0; i < running_.size(); ++i) {
        if (!self || gen != generation_ || !playing_ || paused_) return;
        Running& r = running_[i];
        if (r.done) continue;
        const double start = r.clip->start;
        const double end = start + r.clip->duration;
        // Frame times are floats: a play head within a microsecond of a clip edge is on it.
        constexpr double kEdge = 1e-6;
        if (start > to + kEdge) continue;
        if (!r.active) {
            r.active = true;
            Hook(r, BehaviourPlay);
            if (!self || gen != generation_) return;
        }
        if (to + kEdge >= end) {
            // The flags change before the hook, so a Stop called from inside it does not send this
            // clip a second pause.
            r.active = false;
            r.done = true;
            Hook(r, BehaviourPause);
        } else {
            Hook(r, Frame);
        }
    }
}

void PlayableDirector::Tick(float dt) {
    if (!playing_ || paused_) return;
    const double length = playing_asset_ ? playing_asset_->duration : 0.0;
    time_ += dt;
    if (time_ + 1e-6 < length) {
        Evaluate(time_);
        return;
    }
    const auto mode = static_cast<DirectorWrapMode>(extrapolationMode);
    Ref<PlayableDirector> self(this);
    const unsigned gen = generation_;
    // Whole loops are dropped from the overshoot: with length 2, a time of 2.5 or 6.5 gives 0.5.
    // Inside the microsecond margin the result may be slightly negative, which the test over > 0
    // below filters out.
    const double over = length > 0 ? std::fmod(time_ - length, length) : 0.0;
    // The head is put exactly on the end first, so clips that end there are closed before the play
    // loops or stops.
    time_ = length;
    Evaluate(length);
    if (!self || gen != generation_ || !playing_) return;
    if (mode == DirectorWrapMode::Loop && length > 0) {
        // The remainder past the end carries into the next loop, so loops keep their pace.
        for (Running& r : running_) r.done = false;
        time_ = 0;
        Evaluate(0);
        if (!self || gen != generation_) return;
        if (over > 0) {
            time_ = over;
            Evaluate(time_);
        }
    } else if (mode == DirectorWrapMode::None) {
        EndPlay(true);
    }
}

void PlayableDirector::EndPlay(bool notify) {
    if (!playing_) return;
    Ref<PlayableDirector> self(this);
    const unsigned gen = generation_;
    for (std::size_t i = 0; i < running_.size(); ++i) {
        if (!self || gen != generation_) return;
        if (running_[i].active) {
            running_[i].active = false;
            Hook(running_[i], BehaviourPause);
        }
    }
    for (std::size_t i = 0; i < running_.size(); ++i) {
        if (!self || gen != generation_) return;
        Hook(running_[i], GraphStop);
    }
    if (!self || gen != generation_) return;
    // Reset after the hooks, so they can still read the time, and before the stopped event, so a
    // listener can call Play straight away.
    playing_ = false;
    paused_ = false;
    time_ = 0;
    ++generation_;
    running_.clear();
    playing_asset_.reset();
    if (notify) stopped.Invoke(*this);
}

void PlayableDirector::Stop() { EndPlay(true); }

void PlayableDirector::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    Ref<PlayableDirector> self(this);
    const unsigned gen = generation_;
    for (std::size_t i = 0; i < running_.size() && self && gen == generation_; ++i) {
        // The active flag stays set, which is how Resume knows the clips to play again.
        if (running_[i].active) Hook(running_[i], BehaviourPause);
    }
    if (self && gen == generation_) paused.Invoke(*this);
}

void PlayableDirector::Resume() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    Ref<PlayableDirector> self(this);
    const unsigned gen = generation_;
    for (std::size_t i = 0; i < running_.size() && self && gen == generation_; ++i) {
        if (running_[i].active) Hook(running_[i], BehaviourPlay);
    }
    if (self && gen == generation_) played.Invoke(*this);
}

void PlayableDirector::SetTime(double t) {
    if (t < 0) t = 0;
    if (!playing_) {
        // Only changes what time() reports, since Play starts from 0.
        time_ = t;
        return;
    }
    Ref<PlayableDirector> self(this);
    const unsigned gen = generation_;
    for (std::size_t i = 0; i < running_.size(); ++i) {
        if (!self || gen != generation_) return;
        Running& r = running_[i];
        const double start = r.clip->start, end = start + r.clip->duration;
        // The start belongs to the clip and the end does not: a clip at 1 lasting 2 is live at 1
        // but not at 3.
        const bool live = start <= t && t < end;
        if (r.active && !live) {
            r.active = false;
            Hook(r, BehaviourPause);
        }
        // A jump skips the clips it passes; going back makes later clips play again.
        r.done = end <= t && !(r.clip->duration == 0 && start == t);
    }
    time_ = t;
    // While paused no clip is entered; those at t start with the first Tick after Resume.
    if (!paused_) Evaluate(t);
}

void PlayableDirector::UpdateAll() { Live().Run(); }

ENGINE_REGISTER_COMPONENT_AS(PlayableDirector, Component, "PlayableDirector") {
    t.Field("playableAsset", &PlayableDirector::playableAsset)
        .Field("playOnAwake", &PlayableDirector::playOnAwake)
        .Field("extrapolationMode", &PlayableDirector::extrapolationMode)
        .Field("unscaledTime", &PlayableDirector::unscaledTime);
}

}  // namespace engine
