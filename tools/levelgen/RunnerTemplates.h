#pragma once
// The two runners: a couple (a boy and a girl) walking side by side, built from primitive
// shapes. Love-level runners carry one figure per outfit ("Role_Man01".."Role_Man14",
// "Role_Woman01".."Role_Woman14"); body-weight runners carry one figure each whose body
// meshes swell with weight, and dress pieces to put on.
#include "tools/levelgen/ContentWriter.h"

namespace levelgen {

namespace runner {
inline constexpr const char* Player = "Runner/Player";
inline constexpr const char* Npc = "Runner/Npc";
inline constexpr const char* PlayerBody = "Runner/PlayerBody";
inline constexpr const char* NpcBody = "Runner/NpcBody";
}  // namespace runner

void WriteRunnerTemplates(ContentWriter& out);

}  // namespace levelgen
