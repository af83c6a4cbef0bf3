#pragma once
// The course itself: road pieces with side barriers, the destination arch, the closing
// stage, scenery for the ordinary, heaven and hell looks, onlookers and the tutorial target.
#include "tools/levelgen/ContentWriter.h"

namespace levelgen {

namespace track {
inline constexpr double PieceLength = 10;  // a road piece runs from z 0 to z 10
inline constexpr double HalfWidth = 3.6;
inline constexpr double PlayerLane = 1.5;   // x of the player's runner
inline constexpr double NpcLane = -1.5;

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

void WriteTrackTemplates(ContentWriter& out);

}  // namespace levelgen
