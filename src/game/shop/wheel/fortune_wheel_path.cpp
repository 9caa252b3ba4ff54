// The water path of the prize wheel. A few points are fixed by the scene's art: the ends of the straight runs
// on the near and far sides, the outermost point of the turn and the points around the hot spot. The rest lie
// evenly between them, and the turn follows a circle whose radius eases into the straight runs at its ends.
#include <array>
#include <cmath>
#include <numbers>

#include "game/shop/wheel/path_controller.h"

namespace tarvo {
namespace {

constexpr int POINT_COUNT = 300;
constexpr float FIRST_HEIGHT = 0.7129004f;
constexpr float HEIGHT = 0.7129007f;

struct Anchor {
  int Index;
  float X;
  float Z;
};

/// The straight runs, each pair of neighbouring anchors joined by a line.
constexpr std::array<Anchor, 4> NEAR_SIDE = {
    {{0, -3.4327f, 7.9156f}, {1, -3.3666f, 7.9160f}, {99, 0.6649f, 7.9219f}, {100, 0.7034f, 7.9236f}}};
constexpr std::array<Anchor, 6> FAR_SIDE = {{{198, 0.7217f, 10.6198f},
                                             {199, 0.6845f, 10.6223f},
                                             {203, 0.5339f, 10.6279f},
                                             {204, 0.4963f, 10.6291f},
                                             {298, -3.4336f, 10.6352f},
                                             {299, -3.4867f, 10.6355f}}};
constexpr Anchor TURN_FIRST = NEAR_SIDE.back();
constexpr Anchor TURN_MIDDLE = {149, 1.7507f, 9.2655f};
constexpr Anchor TURN_LAST = FAR_SIDE.front();
constexpr float TURN_CENTRE_X = 0.2945f;
constexpr float TURN_CENTRE_Z = 9.2685f;
constexpr float TURN_RADIUS = 1.45f;
/// Where the turn leaves its circle for the straight runs.
constexpr int TURN_CIRCLE_FIRST = 107;
constexpr int TURN_CIRCLE_LAST = 193;

float AngleOf(const Anchor& anchor) {
  return std::atan2(anchor.Z - TURN_CENTRE_Z, anchor.X - TURN_CENTRE_X);
}

float RadiusOf(const Anchor& anchor) {
  return std::hypot(anchor.X - TURN_CENTRE_X, anchor.Z - TURN_CENTRE_Z);
}

float Between(float from, float to, float share) {
  return from + (to - from) * share;
}

float Share(int index, int first, int last) {
  return static_cast<float>(index - first) / static_cast<float>(last - first);
}

template <std::size_t N>
void FillStraight(std::vector<Vec3>& points, const std::array<Anchor, N>& anchors) {
  for (std::size_t a = 0; a + 1 < N; ++a) {
    const Anchor& from = anchors[a];
    const Anchor& to = anchors[a + 1];
    for (int i = from.Index; i <= to.Index; ++i) {
      const float share = Share(i, from.Index, to.Index);
      points[i] = {Between(from.X, to.X, share), HEIGHT, Between(from.Z, to.Z, share)};
    }
  }
}

/// How far the turn lies off its circle: the ends ease into the anchors of the straight runs, and the
/// middle passes through the outermost anchor.
float RadiusOffset(int index) {
  if (index < TURN_CIRCLE_FIRST) {
    return Between(RadiusOf(TURN_FIRST) - TURN_RADIUS, 0, Share(index, TURN_FIRST.Index, TURN_CIRCLE_FIRST));
  }
  if (index > TURN_CIRCLE_LAST) {
    return Between(0, RadiusOf(TURN_LAST) - TURN_RADIUS, Share(index, TURN_CIRCLE_LAST, TURN_LAST.Index));
  }
  const float bump = RadiusOf(TURN_MIDDLE) - TURN_RADIUS;
  const float half = static_cast<float>(TURN_MIDDLE.Index - TURN_CIRCLE_FIRST);
  return bump * (1 - std::abs(static_cast<float>(index - TURN_MIDDLE.Index)) / half);
}

void FillTurn(std::vector<Vec3>& points) {
  const float middle = AngleOf(TURN_MIDDLE);
  for (int i = TURN_FIRST.Index + 1; i < TURN_LAST.Index; ++i) {
    const float angle =
        i <= TURN_MIDDLE.Index
            ? Between(AngleOf(TURN_FIRST), middle, Share(i, TURN_FIRST.Index, TURN_MIDDLE.Index))
            : Between(middle, AngleOf(TURN_LAST), Share(i, TURN_MIDDLE.Index, TURN_LAST.Index));
    const float radius = TURN_RADIUS + RadiusOffset(i);
    points[i] = {TURN_CENTRE_X + radius * std::cos(angle), HEIGHT, TURN_CENTRE_Z + radius * std::sin(angle)};
  }
}

std::vector<Vec3> MakePath() {
  std::vector<Vec3> points(POINT_COUNT);
  FillStraight(points, NEAR_SIDE);
  FillTurn(points);
  FillStraight(points, FAR_SIDE);
  points[TURN_MIDDLE.Index] = {TURN_MIDDLE.X, HEIGHT, TURN_MIDDLE.Z};
  points.front().y = FIRST_HEIGHT;
  return points;
}

}  // namespace

const std::vector<Vec3>& FortuneWheelPathPoints() {
  static const std::vector<Vec3> points = MakePath();
  return points;
}

}  // namespace tarvo
