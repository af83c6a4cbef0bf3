#pragma once
// The course itself: road pieces with side barriers, the destination arch, the closing
// stage, scenery for the ordinary, heaven and hell looks, onlookers and the tutorial target,
// at the paths and measures ContentNames.h gives.
#include "tools/levelgen/ContentWriter.h"

namespace levelgen {

void WriteTrackTemplates(ContentWriter& out);

}  // namespace levelgen
