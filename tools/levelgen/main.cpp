// Writes the level content into a resource folder of the build tree:
//   mv_levelgen <output folder> <source root> [<stamp file>]
// the runner, item, gear and track templates, the animator controllers and timelines,
// and one scene per scene name of the level table. The output depends only on this
// tool's code and the tables, so every build writes the same files.
#include <cstdio>
#include <fstream>

#include "tools/levelgen/AnimationAssets.h"
#include "tools/levelgen/CourseScenes.h"
#include "tools/levelgen/GearTemplates.h"
#include "tools/levelgen/ItemTemplates.h"
#include "tools/levelgen/RunnerTemplates.h"
#include "tools/levelgen/TrackTemplates.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: mv_levelgen <output folder> <source root> [<stamp file>]\n");
        return 2;
    }
    levelgen::ScanGameSources(argv[2]);
    levelgen::ContentWriter out(argv[1]);
    levelgen::WriteAnimationAssets(out);
    levelgen::WriteItemTemplates(out);
    levelgen::WriteGearTemplates(out);
    levelgen::WriteRunnerTemplates(out);
    levelgen::WriteTrackTemplates(out);
    levelgen::WriteLevelScenes(out);
    if (!out.ok()) return 1;
    // The content check reads this list to know every file the tool made.
    levelgen::Json manifest = levelgen::Json::array();
    for (const std::string& path : out.written()) manifest.push_back(path);
    levelgen::Json info{{"files", manifest}, {"missingGameTypes", levelgen::MissingGameTypes()}};
    out.Write("LevelContent", info);
    for (const std::string& type : levelgen::MissingGameTypes()) {
        std::printf("levelgen: left out until the game registers it: %s\n", type.c_str());
    }
    if (argc >= 4) std::ofstream(argv[3]) << out.written().size() << " files\n";
    return out.ok() ? 0 : 1;
}
