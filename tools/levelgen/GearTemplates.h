#pragma once
// The course's gears. Each gear is a root (the node the gear scales to show itself) with
// the gear object "Gear" (its component, the collider bags hit, the "Green" and "Red"
// lamps) and the sibling nodes the gear moves. Scenes build each gear from a GearSpec; the
// templates under "Gears/" are the same builders with the default spec.
#include <string>
#include <vector>

#include "tools/levelgen/ContentWriter.h"

namespace levelgen {

enum class GearKind {
    Door,
    Dryer,
    Lifter,
    Handrail,
    Turntable,
    Carpet,
    Exchange,
    GlassBox,
    GlassWall,
    Valve,
    ItemBalloon,
    RewardBalloon,
    Aircraft,
};

inline constexpr int kBeneficial = 0, kHarmful = 1;
inline constexpr int kStandPlayer = 0, kStandNpc = 1, kStandNeutral = 2;

struct GearSpec {
    GearKind kind = GearKind::Door;
    int state = kHarmful;
    int stand = kStandPlayer;
    bool npcIgnore = false;
    bool forceHit = false;
    std::string goodItem;  // template of the good food (or item) the gear shows or carries
    std::string badItem;
    bool tryOnSkin = false;  // exchange gears: offer clothes or pets instead of their items
    bool tryOnPet = false;
};

const std::vector<GearKind>& AllGearKinds();
std::string GearName(GearKind kind);
// Whether the gear stands beside one runner's lane (and so has a side) or in the middle.
bool IsSideGear(GearKind kind);
bool IsCentreGear(GearKind kind);

ContentNode BuildGear(const GearSpec& spec, const std::string& name);

void WriteGearTemplates(ContentWriter& out);

}  // namespace levelgen
