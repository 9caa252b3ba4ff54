// The sounds that are computed rather than sampled: struck glass and wood, sliding tones and noise.
#pragma once

#include "pack/score/recording.h"
#include "pack/score/score.h"

namespace tarvo {

Recording SynthesizeStrikes(const Melody& melody);
Recording SynthesizeGlide(const Glide& glide);

}  // namespace tarvo
