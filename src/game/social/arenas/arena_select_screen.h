#pragma once

#include "core/data/pvp_rank.h"
#include "core/progression/title_records.h"
#include "engine/localization/localization.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class AdvancedScrollRect;
class Button;
class Image;
class Label;
class RankIcon;

/// One arena of the selector: its name, the rank that opens it, and a lock while the player has not reached
/// that rank.
class ArenaSelectorElement : public Component, public ParameterProvider {
 public:
  void Describe(Fields& fields) override;
  std::optional<std::string> GetParameterValue(const std::string& parameter) override;

  void Init(Node& parent, const tarvocore::ArenaData& arena, const tarvocore::PvpRank* playerHighestRank);
  void SetArena(const tarvocore::ArenaData& arena);
  void SetSelected(bool selected);

  const tarvocore::ArenaData& ArenaData() const { return arenaData; }
  const tarvocore::PvpRank* UnlockedAtRank() const { return unlockedAtRank; }

 private:
  Handle<Label> arenaTitle;
  Handle<Image> arenaIcon;
  Handle<Node> outline;
  Handle<RankIcon> rankIcon;
  Handle<Node> lockGroup;
  Handle<Label> lockMessage;
  tarvocore::ArenaData arenaData;
  const tarvocore::PvpRank* unlockedAtRank = nullptr;
};

/// The choice of the arena that stands behind the menus and that the player brings to online matches: every
/// released arena in the order in which ranks open them, locked above the player's highest rank ever.
class ArenaSelectScreen : public TarvoScreen {
 public:
  void Describe(Fields& fields) override;

  /// The arenas in the order of the selector. Each takes the place of the ladder position of the first rank
  /// that names it; one that no rank names takes the last place still free when its turn comes, so such
  /// arenas end the list, the first of them last, unless the ladder leaves a place free before. Arenas that
  /// the ladder puts beyond the list or in a place already taken fill the places left free, lowest rank
  /// first.
  static std::vector<tarvocore::ArenaData> ArrangeArenas(const std::vector<tarvocore::ArenaData>& arenas,
                                                         const tarvocore::RankLadder& ladder);

  void AcceptArenaSelection();
  /// Whether the player may stand in that arena.
  bool IsUnlocked(const tarvocore::ArenaData& arena) const;
  const std::vector<tarvocore::ArenaData>& ArenaList() const { return arenaList; }
  const tarvocore::ArenaData& SelectedArena() const { return selectedArena; }
  void OnSelectedIndexChanged(int index);
  /// Brings that arena to the middle, and chooses it.
  void ScrollTo(int index);

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  void PopulateArenaContainer();
  void OnElementSelected(ArenaSelectorElement& element);

  Handle<AdvancedScrollRect> arenaScroller;
  Handle<Button> acceptButton;
  Handle<ArenaSelectorElement> lastSelectedElement;
  std::string selectedArenaID;
  tarvocore::ArenaData selectedArena;
  std::vector<tarvocore::ArenaData> arenaList;
  std::vector<Handle<ArenaSelectorElement>> arenaSelectors;
  const tarvocore::PvpRank* playerHighestRank = nullptr;
};

}  // namespace tarvo
