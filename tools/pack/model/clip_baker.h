#pragma once

#include <map>
#include <string>

#include "base/json.h"
#include "pack/model/pose_sheet.h"
#include "pack/model/skeleton.h"

namespace tarvo::pack {

/// Bakes the performances of one model into the engine's clips, under the same names.
///
/// Every clip holds every property that any of them moves, on both twins. A mirrored pose is flipped in place
/// each frame, so a property that a clip left alone would flicker between the sides.
std::map<std::string, Json> BakeClips(const Skeleton& rig,
                                      const std::map<std::string, Performance>& performances);

}  // namespace tarvo::pack
