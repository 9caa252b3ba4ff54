/*
 * Keeps the time of the one playing clip and shows it through a Pose that is made on the first
 * Advance. CrossFade only picks the clip and rewinds; the nodes change at the next Advance, which
 * also makes the clip's timed calls for the span it has just covered.
 */
#include "engine/anim/clip_player.h"

#include "engine/anim/pose.h"

namespace tarvo {
namespace {

const RegisterComponent<ClipPlayer> REGISTRATION("ClipPlayer");

}  // namespace

ClipPlayer::ClipPlayer() : AnimationDriver(Pass::ClipPlayers) {}

ClipPlayer::~ClipPlayer() = default;

void ClipPlayer::Describe(Fields& fields) {
  AnimationDriver::Describe(fields);
  fields.Optional("clips", clips);
  fields.Optional("play", startingClip);
}

void ClipPlayer::AddClip(const std::string& name, std::shared_ptr<Clip> clip) {
  clips[name] = std::move(clip);
}

std::shared_ptr<Clip> ClipPlayer::GetClip(std::string_view name) const {
  const auto found = clips.find(name);
  return found == clips.end() ? nullptr : found->second;
}

bool ClipPlayer::CrossFade(std::string_view name, float seconds) {
  auto clip = GetClip(name);
  if (!clip) return false;
  playing = std::move(clip);
  time = 0;
  hasJustStarted = true;
  // Before the first Advance there is no pose, so nothing has been shown that could be faded from.
  if (pose) pose->StartFade(seconds);
  return true;
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
  return playing && playing == GetClip(name) && (playing->Loops || time <= playing->Length());
}

void ClipPlayer::SetNormalizedTime(float value) {
  // Calls that the jump passes over are not made, as Advance covers only the time that it adds
  // itself.
  if (playing) time = value * playing->Length();
}

void ClipPlayer::OnEnable() {
  AnimationDriver::OnEnable();
  if (!startingClip.empty()) Play(startingClip);
}

void ClipPlayer::Advance(float seconds) {
  if (!playing) return;
  if (!pose) pose = std::make_shared<Pose>(GetNode());
  // A clip shows its first moment first, which keeps it in step with the state that started it.
  if (std::exchange(hasJustStarted, false)) seconds = 0;

  // Show can switch nodes on or off, and their hooks may destroy this player or start another
  // clip. Hence the handle, the copies of clip and pose, and the use of `before` below instead of
  // `time`, which CrossFade may have reset.
  const Handle<ClipPlayer> self = this;
  const auto clip = playing;
  const float before = std::exchange(time, time + seconds);
  pose->AdvanceFade(seconds);
  std::shared_ptr(pose)->Show(clip, time);
  if (self) MakeCalls(*clip, before, before + seconds);
}

}  // namespace tarvo
