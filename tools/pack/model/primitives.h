#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "pack/model/blob.h"
#include "pack/model/surface.h"

// Surfaces that are laid out directly, for what is too thin, flat or angular to be a blob.
namespace tarvo::pack {

/// A smooth curve through the points (position and radius), with `steps` points for each span.
std::vector<glm::vec4> CurveThrough(const std::vector<glm::vec4>& points, int steps);

/// A polygon of `sides` corners drawn along points (position and radius): a pole, a rope, a tusk.
/// Needs two points that differ in position.
Surface Sweep(const std::vector<glm::vec4>& points, int sides, const Finish& look);

/// A polygon of `sides` corners turned around Y. The profile's points are (0, height, 0, radius).
Surface Lathe(const std::vector<glm::vec4>& profile, int sides, const Finish& look);

/// A box with sharp edges.
Surface Block(glm::vec3 centre, glm::vec3 halfSize, const Finish& look);

/// An upright rectangle around the origin that shows a whole picture towards -Z.
Surface Panel(glm::vec2 size, const Finish& look);

/// Gives every triangle its own vertices and its own normal.
void Flatten(Surface& surface);

/// Gives every face its own shade, like a cut gem. The normals stay smooth, so the outline stays closed.
void Facet(Surface& surface);

/// A filled ellipse around the origin of the XY plane, facing +Z.
Surface Oval(glm::vec2 radii, const Finish& look);

/// A brush stroke through points (x, y, unused, half width) of the XY plane, facing +Z.
Surface Stroke(const std::vector<glm::vec4>& points, const Finish& look);

/// Presses a flat drawing onto a blob along its normals, `lift` above the skin.
/// Throws `std::invalid_argument` when some of it misses.
void Project(Surface& drawing, const Blob& blob, float lift);

}  // namespace tarvo::pack
