// What a purchase brought: currency flying into the status bar, a chest opening, the reward summary, and the
// answers of the platform store.
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/rewards/gacha_rewards_screen.h"
#include "game/battle/rewards/rewards_summary_screen.h"
#include "game/battle/widgets/status_hud.h"
#include "game/content/audio/audio_manager.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shop/shop_assets.h"
#include "game/shop/shop_screen.h"

namespace tarvo {
namespace {

constexpr const char* CLOSE_TERM = "IDS_TARVO_D01_UI_SYSTEMS_BTN_CLOSE";

bool FliesToTheBar(const std::string& currency) {
  return currency == tarvocore::SoftCurrencyPlayFabKey || currency == tarvocore::HardCurrencyPlayFabKey;
}

}  // namespace

// The flag covers currency flights, chests and offers. A summary opened directly through
// ShowRewards does not set it, so the summary screen is asked as well.
bool ShopScreen::ShowingRewards() const {
  return showingRewards || (RewardSummary && RewardSummary->ShowingRewards());
}

// The origin stays in purchaseOriginPosition, so a later call of the overload without one starts
// its flight from the same place.
void ShopScreen::ShowCurrencyReward(const tarvocore::Reward& reward, Vec3 origin,
                                    std::function<void()> onFinish) {
  purchaseOriginPosition = origin;
  ShowCurrencyReward(reward, std::move(onFinish));
}

void ShopScreen::ShowCurrencyReward(const tarvocore::Reward& reward, std::function<void()> onFinish) {
  showingRewards = true;
  AudioManager::instance()->PlayOneShot("event:/UI/UI_Reward_Generic");
  // Holds its own copies of the reward and the callback, because the bar may call it after the
  // caller's reference has gone. The balance rises before onFinish runs, and inside onFinish
  // ShowingRewards still answers true.
  const auto credit = WhileAlive(this, [this, reward, onFinish] {
    PlayFabUserData::instance()->AddAmountOfCurrency(reward.RewardId, reward.Amount, true);
    if (onFinish) onFinish();
    showingRewards = false;
  });
  auto* bar = UIManager::instance()->StatusHudInstance();
  // The bar has a counter only for gold and gems: anything else is credited at once.
  if (!bar || !FliesToTheBar(reward.RewardId)) return credit();
  bar->AnimateFromScreenPosition(purchaseOriginPosition, reward.RewardId, credit);
}

void ShopScreen::ShowRewards(const Rewards& rewards, bool applyRewards, std::function<void()> onClose) {
  UIManager::instance()->ShowScreen<RewardsSummaryScreen>(
      ScreenNames::RewardSummary, {rewards, applyRewards, false, std::move(onClose)},
      WhileAlive(this, [this](RewardsSummaryScreen& screen) { RewardSummary = &screen; }));
}

void ShopScreen::ShowGachaReward(const Rewards& rewards, Handle<Node> chestTemplate, bool applyRewards,
                                 std::function<void()> onFinish) {
  // Set before the routine starts: the chest screen opens after an awaited snapshot, and
  // ShowingRewards has to cover that gap too.
  showingRewards = true;
  StartRoutine(RunGachaReward(rewards, std::move(chestTemplate), applyRewards, std::move(onFinish)));
}

// Takes its arguments by value, since the routine goes on after the caller has returned, when
// references to the caller's objects could dangle.
Routine ShopScreen::RunGachaReward(Rewards rewards, Handle<Node> chestTemplate, bool applyRewards,
                                   std::function<void()> onFinish) {
  co_await SnapshotBackground();
  if (GachaBackground) GachaBackground->SetActive(true);
  UIManager::instance()->ShowScreen<GachaRewardsScreen>(
      ScreenNames::GachaRewards, {chestTemplate},
      WhileAlive(this, [this, rewards, applyRewards, onFinish](GachaRewardsScreen& screen) {
        GachaScreen = &screen;
        // The finishing callback undoes the set-up and clears the flag before onFinish, so
        // onFinish may start another reward and that one's flag stays set.
        screen.ShowRewards(rewards,
                           WhileAlive(this,
                                      [this, onFinish] {
                                        if (GachaBackground) GachaBackground->SetActive(false);
                                        // A panel still open keeps its still until it closes.
                                        if (!IsShowingConfirmPopup) HideBackgroundBlur();
                                        GachaScreen = nullptr;
                                        showingRewards = false;
                                        if (onFinish) onFinish();
                                      }),
                           "ShopGacha", applyRewards);
      }));
}

void ShopScreen::Exposed_OnTapGachaBackground() {
  if (GachaScreen) GachaScreen->OnScreenTap();
}

void ShopScreen::ShowOfferReward(RewardLists rewards, std::function<void()> onFinish) {
  StartRoutine(RunOfferReward(std::move(rewards), std::move(onFinish)));
}

// Shows the lists one after another, each waiting for the one before. For example, a list of three
// rewards, an empty list and a list with one soft currency reward give a chest, nothing, and a
// flight to the bar. If every list is empty there is no wait, and onFinish is still called.
Routine ShopScreen::RunOfferReward(RewardLists rewards, std::function<void()> onFinish) {
  const CatalogItemPtr offer = Store::instance()->GetOffer();
  for (const Rewards& list : rewards) {
    if (list.empty()) continue;  // Nothing to show, and nothing to wait for.
    showingRewards = true;
    bool finished = false;
    // Refers to a local of the routine, which keeps its place while the routine is suspended. The
    // wait at the end of the loop body keeps it in scope until the callback has run.
    const auto done = [&finished] { finished = true; };
    if (list.size() > 1) {
      const Handle<Node> chest =
          offer ? ShopAssets::FindNamed(GachaPrefabs, offer->IconOrPrefabName) : Handle<Node>();
      ShowGachaReward(list, chest, true, done);
    } else if (FliesToTheBar(list.front().RewardId)) {
      ShowCurrencyReward(list.front(), done);
    } else {
      ShowRewards(list, true, done);
    }
    // A currency reward calls done before returning when there is no bar, so finished can already
    // be true here.
    co_await While([&finished] { return !finished; });
  }
  if (onFinish) onFinish();
  showingRewards = false;
}

void ShopScreen::ShowOfferRewardAndReload(RewardLists rewards) {
  ShowOfferReward(std::move(rewards), WhileAlive(this, [this] {
                    SetStatusHudInteractability(true);
                    ReloadCatalog(0, Store::CatalogIndex::None, {}, {});
                  }));
}

void ShopScreen::OnRealMoneyPurchaseSuccess(const RewardLists& earned) {
  SetWaitingIconState(false);
  // Only lists that hold something count; with none, the waiting simply ends.
  RewardLists lists;
  for (const Rewards& list : earned) {
    if (!list.empty()) lists.push_back(list);
  }
  if (lists.size() == 1) {
    // An entry is sure to exist because empty lists were dropped above. It starts from the origin
    // stored last, and the status bar is unlocked after the credit.
    return ShowCurrencyReward(lists.front().front(),
                              WhileAlive(this, [this] { SetStatusHudInteractability(true); }));
  }
  if (lists.size() > 1) return ShowOfferRewardAndReload(std::move(lists));
  SetStatusHudInteractability(true);
}

void ShopScreen::OnRealMoneyPurchaseFailed(const PurchaseManager::PurchaseError& error) {
  UIManager::instance()->ShowMessagePopup(error.errorHeader, error.error, CLOSE_TERM);
  SetStatusHudInteractability(true);
  SetWaitingIconState(false);
}

// A deferred purchase brings nothing yet: the player is told, and the controls come back without a
// credit or a reward.
void ShopScreen::OnRealMoneyPurchaseDeferred() {
  UIManager::instance()->ShowMessagePopup("IDS_TARVO_D01_UI_SYSTEM_POPUP_HEADER_PURCHASEDEFERRED",
                                          "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_PURCHASEDEFERRED", CLOSE_TERM);
  SetStatusHudInteractability(true);
  SetWaitingIconState(false);
}

}  // namespace tarvo
