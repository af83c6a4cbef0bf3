#pragma once
// The course's gears. Each gear is a root (the node the gear scales to show itself) with
// the gear object "Gear" (its component, the collider bags hit, the "Green" and "Red"
// lamps) and the sibling nodes the gear moves. A gear's structure lives once, in its
// template under "Gears/"; a scene places the template and sets on it what its GearSpec
// decides: the component's fields, which lamp is lit, where the moving nodes rest, and the
// food or items the gear carries (added under the nodes that hold them).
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

std::string GearName(GearKind kind);
// "Gears/<name>".
std::string GearTemplatePath(GearKind kind);

// A scene entry that places the gear's template, renamed to name, set up as the GearSpec asks.
ContentNode PlaceGear(const GearSpec& spec, const std::string& name);

void WriteGearTemplates(ContentWriter& out);

}  // namespace levelgen
