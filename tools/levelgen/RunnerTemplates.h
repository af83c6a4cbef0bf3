#pragma once
// The two runners: a couple (a boy and a girl) walking side by side, built from primitive
// shapes. Love-level runners carry one figure per outfit ("Role_Man01".."Role_Man14",
// "Role_Woman01".."Role_Woman14"); body-weight runners carry one figure each whose body
// meshes swell with weight, and dress pieces to put on.
#include <string>

#include "tools/levelgen/ContentWriter.h"

namespace levelgen {

// The joints of the couple's skeleton that the runner's clips turn. Every runner template
// has them at the same paths below its "Model", whatever outfit or body it shows.
enum class Limb { BoyLegL, BoyLegR, BoyArmL, BoyArmR, GirlLegL, GirlLegR, GirlArmL, GirlArmR };
inline constexpr Limb kLimbs[] = {Limb::BoyLegL,  Limb::BoyLegR,  Limb::BoyArmL,  Limb::BoyArmR,
                                  Limb::GirlLegL, Limb::GirlLegR, Limb::GirlArmL, Limb::GirlArmR};
// The path below "Model".
std::string LimbPath(Limb limb);

void WriteRunnerTemplates(ContentWriter& out);

}  // namespace levelgen
