#include "pack/font/distance_field.h"

#include <algorithm>
#include <cmath>

namespace tarvo {
namespace {

constexpr float FAR = 1e9f;

/// Replaces each value of a row or column by the least of value[q] + (p - q)^2: the lower envelope of
/// parabolas.
void SpreadAlong(float* values, int count, int stride) {
  struct Parabola {
    int Apex;
    float Height;
    float From;
  };
  std::vector<Parabola> envelope;
  for (int q = 0; q < count; ++q) {
    const float height = values[q * stride];
    if (height >= FAR) continue;
    float from = -FAR;
    while (!envelope.empty()) {
      const Parabola& last = envelope.back();
      from = (height + q * q - last.Height - last.Apex * last.Apex) / (2 * (q - last.Apex));
      if (from > last.From) break;
      envelope.pop_back();
    }
    envelope.push_back({q, height, from});
  }
  if (envelope.empty()) return;
  size_t current = 0;
  for (int p = 0; p < count; ++p) {
    while (current + 1 < envelope.size() && envelope[current + 1].From < p) {
      ++current;
    }
    const int offset = p - envelope[current].Apex;
    values[p * stride] = envelope[current].Height + offset * offset;
  }
}

/// For each pixel, the squared distance to the nearest pixel inside (or outside) the shape.
std::vector<float> SquaredDistances(const GreyImage& shape, bool toInside) {
  std::vector<float> distances(shape.Pixels.size());
  std::ranges::transform(shape.Pixels, distances.begin(),
                         [&](uint8_t coverage) { return (coverage >= 128) == toInside ? 0 : FAR; });
  for (int x = 0; x < shape.Size.x; ++x) {
    SpreadAlong(&distances[x], shape.Size.y, shape.Size.x);
  }
  for (int y = 0; y < shape.Size.y; ++y) {
    SpreadAlong(&distances[y * shape.Size.x], shape.Size.x, 1);
  }
  return distances;
}

}  // namespace

GreyImage DistanceField(const GreyImage& shape, int scale, int spread) {
  const std::vector<float> toInside = SquaredDistances(shape, true);
  const std::vector<float> toOutside = SquaredDistances(shape, false);
  // The edge runs between pixel centres, half a pixel nearer than the nearest pixel of the other kind.
  const auto depthAt = [&](int x, int y) {
    const int index = y * shape.Size.x + x;
    return toInside[index] > 0 ? 0.5f - std::sqrt(toInside[index]) : std::sqrt(toOutside[index]) - 0.5f;
  };

  GreyImage field(shape.Size / scale);
  for (int y = 0; y < field.Size.y; ++y) {
    for (int x = 0; x < field.Size.x; ++x) {
      float sum = 0;
      for (int sample = 0; sample < scale * scale; ++sample) {
        sum += depthAt(x * scale + sample % scale, y * scale + sample / scale);
      }
      const float texels = sum / (scale * scale * scale);
      field.At(x, y) = std::lround(255 * std::clamp(0.5f + 0.5f * texels / spread, 0.0f, 1.0f));
    }
  }
  return field;
}

}  // namespace tarvo
