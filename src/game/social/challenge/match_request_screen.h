#pragma once

#include "core/progression/backend_api.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class Image;
class Label;

/// The dots after the challenger's waiting text: one, two, three, then none, each phase a little longer than
/// its interval, the first from the first frame on.
class WaitingDots {
 public:
  WaitingDots(float interval, int maxDots) : interval(interval), maxDots(maxDots) {}

  /// One frame of `deltaTime` seconds; whether it changed `text`. Dots that the text ends with when the
  /// count starts again go with the others.
  bool Advance(float deltaTime, std::string& text);

 private:
  float interval;
  int maxDots;
  int count = 0;
  float elapsed = 0;
  std::optional<float> lastChange;
};

/// The popup of a friend challenge, on either side: the challenger waits with a cancel control, the
/// challenged friend accepts or declines. Both see the other player's name, points, rank colour and main
/// character. Its one option is a `ScreenParameters` with the other player's id and the request's type.
class MatchRequestScreen : public TarvoScreen {
 public:
  enum class RequestType { IncomingRequest, OutgoingRequest };

  struct ScreenParameters {
    /// The other player.
    std::string PlayFabId;
    /// Required: without it the popup is neither side's.
    std::optional<RequestType> Type;
    std::string DisplayName;
    std::string RankId;
    std::string MainCharacterID;
    std::optional<int> RankDisplayPoints;

    bool IsIncoming() const { return Type == RequestType::IncomingRequest; }
    bool IsOutgoing() const { return Type == RequestType::OutgoingRequest; }
  };

  static constexpr float AUTOMATIC_CLOSE_TIME = 3;
  static constexpr float DOT_UPDATE_TIME = 0.75f;
  static constexpr int MAX_DOTS = 3;

  void Describe(Fields& fields) override;
  void Unload() override;

  const ScreenParameters& Parameters() const { return parameters; }
  void AcceptMatchRequest();
  /// Says no to the other player's challenge, or withdraws the player's own, and closes.
  void DeclineMatchRequest();
  /// The other player has said no: the popup says so and closes after a moment.
  void NotifyRequestWasCancelledOrDeclined();
  void OnRequestUpdated() {}

 protected:
  Routine Init(ScreenOptions options) override;
  void OnStart() override;
  /// The challenger has waited all the while, and may be gone: the challenge is declined.
  void OnAppResumed() override { DeclineMatchRequest(); }

 private:
  void OnProfile(const tarvocore::CloudScriptReply& reply);
  void ShowPlayerInfo();
  void InitRequestType(bool overrideDeclined);
  Routine AnimateDots();
  Routine CloseAutomatically();

  Handle<Node> incomingHeader;
  Handle<Node> incomingBody;
  Handle<Node> incomingButtons;
  Handle<Node> outgoingHeader;
  Handle<Label> outgoingBody;
  Handle<Node> outgoingButtons;
  Handle<Label> declinedRequestHeader;
  Handle<Label> declinedRequestBody;
  Handle<Node> declinedRequestButtons;
  Handle<Label> playerNameText;
  Handle<Label> playerRPText;
  Handle<Image> playerIcon;
  Handle<Image> iconOutlineColor;

  ScreenParameters parameters;
  bool loaded = false;
  RoutineHandle dots;
  RoutineHandle closing;
};

}  // namespace tarvo
