#pragma once
// Animator controllers, keyframe clips and result timelines of the level content. Resource paths of the
// assets are the constants below; templates name them in their fields.
#include "tools/levelgen/ContentWriter.h"

namespace levelgen {

namespace asset {
inline constexpr const char* RunnerController = "Animator/Runner";
inline constexpr const char* PetController = "Animator/Pet";
inline constexpr const char* RopeController = "Animator/Rope";
inline constexpr const char* BrokenController = "Animator/Broken";
inline constexpr const char* GiftBoxController = "Animator/GiftBox";
inline constexpr const char* VictoryTimeline = "Timeline/VictoryOverTimeLine";
inline constexpr const char* FailedTimeline = "Timeline/FailedOverTimeLine";
inline constexpr const char* ExtendTimeline = "Timeline/ExtendResultTimeline";
inline constexpr const char* ItemSpinClip = "Clip/ItemSpin";
inline constexpr const char* ExtendCameraClip = "Clip/ExtendCamera";
inline constexpr const char* ExtendWalkClip = "Clip/ExtendWalk";
inline constexpr const char* BrokenClip = "Clip/BrokenFall";
inline constexpr const char* RopeClip = "Clip/RopeJump";
inline constexpr const char* BoxOpenClip = "Clip/BoxOpen";
}  // namespace asset

void WriteAnimationAssets(ContentWriter& out);

}  // namespace levelgen
