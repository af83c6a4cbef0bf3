#pragma once
// Animator controllers, keyframe clips and result timelines of the level content, at the
// paths ContentNames.h gives.
#include "tools/levelgen/ContentWriter.h"

namespace levelgen {

void WriteAnimationAssets(ContentWriter& out);

}  // namespace levelgen
