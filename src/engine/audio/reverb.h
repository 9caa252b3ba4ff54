// The room that sounds ring in: damped comb filters in parallel, then all-pass filters in series, for each
// ear.
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <vector>

namespace tarvo {

class Reverb {
 public:
  Reverb();

  /// Takes one sample of what is sent to the room and returns one frame of its answer.
  glm::vec2 Process(float input);

 private:
  struct Delay {
    std::vector<float> Samples;
    size_t Position = 0;
    float Filtered = 0;

    float Oldest() const { return Samples[Position]; }
    void Push(float sample);
  };

  struct Ear {
    std::vector<Delay> Combs;
    std::vector<Delay> AllPasses;

    float Process(float input);
  };

  std::array<Ear, 2> ears;
};

}  // namespace tarvo
