#pragma once
// The names the generator's parts share: the resource path of every template, animator
// controller, clip and timeline it writes (templates name them in their fields, scenes
// place them), and the course's measures.
#include <string>

namespace levelgen {

namespace runner {
inline constexpr const char* Player = "Runner/Player";
inline constexpr const char* Npc = "Runner/Npc";
inline constexpr const char* PlayerBody = "Runner/PlayerBody";
inline constexpr const char* NpcBody = "Runner/NpcBody";
}  // namespace runner

namespace item {
inline constexpr const char* LoveBuff = "SceneObj/Buff/LoveCar";
inline constexpr const char* HateBuff = "SceneObj/Buff/HateBike";
inline constexpr const char* SpecialCar = "SceneObj/Buff/SpecialCar";
inline constexpr const char* ShootBuff = "SceneObj/Buff/ShootBuff";
inline constexpr const char* RopeBuff = "SceneObj/Buff/SkipRope";
inline constexpr const char* PopcornBuff = "SceneObj/Buff/Popcorn";
inline constexpr const char* Coin = "SceneObj/Coin";
inline constexpr const char* BrokenDoor = "SceneObj/BrokenDoor";
inline constexpr const char* BrokenPole = "SceneObj/BrokenPole";
inline constexpr const char* WindUp = "SceneObj/WindUp";
inline constexpr const char* WindDown = "SceneObj/WindDown";
inline constexpr const char* ClearBuff = "SceneObj/ClearBuff";
inline constexpr const char* Multiple = "SceneObj/Multiple";
inline constexpr const char* GlassMark = "SceneObj/GlassMark";
}  // namespace item

// "SceneObj/RewardCloth/Dress_<n>", n = 1..RewardClothCount: a body-level outfit piece.
inline constexpr int RewardClothCount = 4;
inline std::string RewardClothPath(int n) { return "SceneObj/RewardCloth/Dress_" + std::to_string(n); }
// "SceneObj/PetItem/Pet_<id>": a pet pickup of pet id 1..8.
inline std::string PetItemPath(int petId) { return "SceneObj/PetItem/Pet_" + std::to_string(petId); }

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
inline constexpr const char* BrokenClip = "Clip/BrokenFall";
inline constexpr const char* RopeClip = "Clip/RopeJump";
inline constexpr const char* BoxOpenClip = "Clip/BoxOpen";
}  // namespace asset

// The clips that move the runners' limbs, one per kind of motion, with their lengths in
// seconds (the states that play them last as long).
struct RunnerClip {
    const char* path;
    double length;
};
inline constexpr double kStride = 0.8;  // one left and one right step
namespace clip {
inline constexpr RunnerClip Idle{"Clip/Runner/Idle", 2};
inline constexpr RunnerClip Walk{"Clip/Runner/Walk", kStride};
inline constexpr RunnerClip Fat{"Clip/Runner/Fat", 1};
inline constexpr RunnerClip Fly{"Clip/Runner/Fly", 1.2};
inline constexpr RunnerClip JumpRope{"Clip/Runner/JumpRope", 0.5};
inline constexpr RunnerClip Ride{"Clip/Runner/Ride", 1};
inline constexpr RunnerClip Throw{"Clip/Runner/Throw", 0.4};
inline constexpr RunnerClip Win{"Clip/Runner/Win", 1};
inline constexpr RunnerClip WinIdle{"Clip/Runner/WinIdle", 1};
inline constexpr RunnerClip Fail{"Clip/Runner/Fail", 2};
inline constexpr RunnerClip ExtendWalk{"Clip/ExtendWalk", 4};
}  // namespace clip
// The walk of love index k-1 (k = 1..12), kStride long.
inline std::string WalkClipPath(int k) { return "Clip/Runner/Walk_" + std::to_string(k); }

namespace track {
inline constexpr double PieceLength = 10;  // a road piece runs from z 0 to z 10
inline constexpr double HalfWidth = 3.6;
inline constexpr double PlayerLane = 1.5;   // x of the player's runner
inline constexpr double NpcLane = -1.5;
// A runner's touch (its trigger capsule) reaches this high above its feet.
inline constexpr double RunnerReach = 2;
// The height a "WindUp" lifts a runner to; a "WindDown" brings it back to the track.
inline constexpr double WindLift = 2.5;

inline constexpr const char* Road = "Track/Road";
inline constexpr const char* LaneStripe = "Track/LaneStripe";
inline constexpr const char* HeavenStripe = "Track/HeavenStripe";
inline constexpr const char* HellStripe = "Track/HellStripe";
inline constexpr const char* DestinationArch = "Track/DestinationArch";
inline constexpr const char* FinishStage = "Track/FinishStage";
inline constexpr const char* GuideTarget = "Track/GuideTarget";
inline constexpr const char* Tree = "Scenery/Tree";
inline constexpr const char* House = "Scenery/House";
inline constexpr const char* Lamp = "Scenery/Lamp";
inline constexpr const char* Bush = "Scenery/Bush";
inline constexpr const char* Cloud = "Scenery/Cloud";
inline constexpr const char* Gate = "Scenery/HeavenGate";
inline constexpr const char* LavaRock = "Scenery/LavaRock";
inline constexpr const char* Flame = "Scenery/Flame";
inline constexpr const char* Spectator = "Scenery/Spectator";
}  // namespace track

}  // namespace levelgen
