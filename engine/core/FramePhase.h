#pragma once
// The phases of a frame that engine systems hook into, and the one table of where each
// engine system runs. Engine::Frame documents the whole order; within a phase, lower
// orders run first.
namespace engine {

enum class FramePhase { BeginFrame, FixedStep, PreUpdate, Animate, PostLate, Draw, EndFrame };

struct FrameSlot {
    FramePhase phase;
    int order;
};

namespace FrameOrder {
// Phase 3, after FixedUpdate: the physics step and its contact callbacks.
inline constexpr FrameSlot Physics{FramePhase::FixedStep, 0};
// Phase 4, before Start and Update: sound playback time, then pointer and key events.
inline constexpr FrameSlot AudioAdvance{FramePhase::PreUpdate, -1000};
inline constexpr FrameSlot EventSystem{FramePhase::PreUpdate, 0};
// Phase 5, after routines: animators, then keyframe clips, so that tweens (which run
// next) win over both on the same property; timelines last, as their clips may fire
// animator triggers and play clips for the next frame.
inline constexpr FrameSlot Animators{FramePhase::Animate, -20};
inline constexpr FrameSlot Animations{FramePhase::Animate, -10};
inline constexpr FrameSlot Tweens{FramePhase::Animate, 0};
inline constexpr FrameSlot Directors{FramePhase::Animate, 20};
// Phase 6, after LateUpdate: canvas layout, then the sound sources' state to the mixer.
inline constexpr FrameSlot Canvases{FramePhase::PostLate, 0};
inline constexpr FrameSlot AudioSync{FramePhase::PostLate, 1000};
}  // namespace FrameOrder

}  // namespace engine
