#pragma once
// The level scenes: one per scene name of the level table, each laid out from a seed
// taken from its name. Courses run along +z from the runners' start at z 0 to the
// destination; difficulty (course length, gear count, harder gears) grows with the level.
#include <string>
#include <vector>

#include "tools/levelgen/ContentWriter.h"

namespace levelgen {

struct SceneInfo {
    std::string name;
    int level = 1;          // the first level that plays this scene
    double difficulty = 0;  // 0 for the first levels, 1 for the last
    bool reward = false;    // a bonus (coin) level: body weight, always won
    bool special = false;   // a body-change level: body weight against the rival
    bool addition = false;  // the heaven/hell choice opens first
    bool tutorial = false;
};

// Every scene the level table names, in table order, each once.
std::vector<SceneInfo> LevelScenes();

void WriteLevelScenes(ContentWriter& out);

}  // namespace levelgen
