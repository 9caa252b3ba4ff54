#pragma once

#include <functional>
#include <optional>

#include "core/progression/fortune_wheel_records.h"
#include "engine/scene/handle.h"

namespace tarvo {

struct Color;

/// The game's side of the prize wheel: it asks the backend for the wheel of a visit, for a spin and for a
/// bought refresh, and keeps the answers for the wheel scene. It chooses nothing: which boat a spin wins and
/// what it holds are the backend's answers. There is one for the session, owned by `PlayFabUserData`; main
/// thread only.
///
/// A call that meets an outage is resent after each connectivity check, under one request id, for as long
/// as it takes; the wheel scene bounds its own waits and reads `HasFailed` for any other failure.
class FortuneWheel : public Tracked {
 public:
  using Status = tarvocore::FortuneWheelStatus;
  using FortuneWheelContext = tarvocore::FortuneWheelContext;
  using Box = tarvocore::FortuneWheelBox;
  using FortuneWheelPurchaseReturn = tarvocore::FortuneWheelPurchaseReturn;
  /// With no status when the call failed or the answer held none.
  using StatusCallback = std::function<void(const std::optional<Status>&)>;
  using PurchaseCallback = std::function<void(bool success, const std::string& message)>;

  static constexpr const char* IS_OPEN_FUNCTION = "fortuneWheelIsOpen";
  static constexpr const char* GET_FUNCTION = "fortuneWheelGet";
  static constexpr const char* CONSUME_SPIN_FUNCTION = "fortuneWheelConsumeSpin";
  static constexpr const char* PURCHASE_REFRESH_FUNCTION = "fortuneWheelPurchaseRefresh";
  static constexpr const char* REFRESH_ITEM_ID = "RefreshFortuneWheel";
  static constexpr const char* REFRESH_STORE_ID = "FortuneWheel";

  /// Tells whether the wheel has spins left. The callback always runs, with no status after a failure.
  void IsOpen(StatusCallback callback);
  /// Fetches the wheel of this visit, a tutorial's when the tutorial has one waiting.
  void Build(std::function<void()> callback = {});
  /// Takes one spin; `givenRewards` is set when the answer arrives.
  void ConsumeSpin();
  /// The callback runs only when the backend answered with a purchase record.
  void PurchaseRefresh(PurchaseCallback callback);
  /// Forgets the visit.
  void Refresh();

  const std::optional<std::vector<tarvocore::Reward>>& GetObtainedRewards() const { return givenRewards; }
  bool ShowFortuneWheel() const { return closedCount < 2; }
  bool ShouldApplyRewards() const { return shouldApplyRewards; }
  void SetShouldApplyRewards(bool value) { shouldApplyRewards = value; }
  /// A fetch of the wheel or of a spin's rewards failed otherwise than by an outage since it was sent.
  bool HasFailed() const { return hasFailed; }

  std::optional<FortuneWheelContext> fortuneWheelContext;
  std::optional<std::vector<tarvocore::Reward>> givenRewards;
  /// The position in `SpinDice` of this visit's next spin.
  int SpinIndex = 0;

 private:
  void OnFailed();

  int closedCount = 0;
  /// The tutorial wheel that the last fetch asked for, which the server's next spin goes by; empty for
  /// the player's own wheel.
  std::string servedTutorialId;
  bool shouldApplyRewards = false;
  bool hasFailed = false;
};

/// One slice of a prize wheel, for screens that show a wheel of slices.
struct RewardBundle {
  std::string Item;
  int Amount = 0;
  int Weight = 0;
  std::string SliceColor;

  /// `SliceColor` read as an HTML colour; fully transparent black when it does not read.
  Color BundleColor() const;
  void Describe(Fields& fields);
};

}  // namespace tarvo
