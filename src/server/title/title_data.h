#pragma once

#include <filesystem>

#include "core/data/battle_data.h"
#include "core/progression/progression_data_manager.h"
#include "core/progression/world_tour.h"
#include "server/title/calendar.h"
#include "server/title/news_table.h"
#include "server/title/shop_table.h"
#include "server/title/wheel_table.h"

namespace tarvo {

/// Throws `std::invalid_argument`, naming the place in the table, unless `holds`.
void Require(bool holds, std::string_view place, std::string_view problem);

/// The tutorial's chests, as the game names them.
inline constexpr std::string_view TUTORIAL_COMPLETE_CHEST = "tutorial_complete";
inline constexpr std::string_view UPGRADE_SKILL_CHEST = "skill_upgrade";
inline constexpr std::string_view TUTORIAL_MILESTONES[] = {TUTORIAL_COMPLETE_CHEST, UPGRADE_SKILL_CHEST};

/// "server/NewPlayer"
struct NewPlayerTable {
  tarvocore::CurrencyAmounts Currencies;
  /// The first leads the loadout.
  std::vector<std::string> Characters;
  /// What the first won tutorial matches pay.
  std::vector<int> TutorialWinGold;
  /// The chest of each tutorial milestone, "tutorial_complete" and "skill_upgrade", by its id in
  /// "server/Chests".
  std::map<std::string, std::string> TutorialChests;

  void Describe(Fields& fields);
};

/// What a ranked match is worth, beyond the rank points that the ladder gives.
struct RankedMatchTable {
  int WinGold = 0;
  /// For a loser who stays to the end.
  int LossGold = 0;
  /// The most that one match moves a rating.
  int RatingWeight = 0;

  void Describe(Fields& fields);
};

/// How to make one kind of tour.
struct TourRecipe {
  int Color = 0;
  int Stages = 1;
  int CP = 0;
  std::string Chest;
  /// Of the first stage; each later one is a step harder.
  int AiDifficulty = 0;
  /// Added to the level of the player's main character.
  int LevelOffset = 0;
  float HealthMod = 1;
  float CounterMod = 1;
  int Supports = 0;

  void Describe(Fields& fields);
};

/// An entry of "server/ToursByRank" or "server/TimedToursByRank", lowest rank first.
struct TourTier {
  std::string FromRank;
  /// For regular tours, one for each slot that is open without an unlock.
  std::vector<TourRecipe> Tours;

  void Describe(Fields& fields);
};

/// A value of "server/Pages".
struct Page {
  std::string Title;
  std::vector<std::string> Paragraphs;

  void Describe(Fields& fields);
};

/// The content tables, read once at start and constant afterwards. Each file of the folder is one key that
/// the game may read; the files of its subfolder "server" stay here.
class TitleData {
 public:
  /// A key as the game receives it.
  struct Published {
    explicit Published(const Json& value);

    std::string Text;
    std::string Hash;
  };

  /// Throws an error that names the file and the place in it.
  explicit TitleData(std::filesystem::path directory);

  /// Visits every key, with the season and the events as they are at `now`.
  /// `season` stands for "CurrentSeasonData".
  void ForEachKey(DateTime now, const tarvocore::CurrentSeasonTitleData& season,
                  const std::function<void(const std::string&, const Published&)>& visit) const;

  const tarvocore::CharacterDatabase& Characters() const { return Battle->CharacterDB; }
  const tarvocore::RankLadder& Ranks() const { return Battle->Ranks; }
  /// Whether a reward names something that exists, in an amount that makes sense.
  bool IsGrantable(const tarvocore::Reward& reward) const;
  int ColorCount(const std::string& skinId) const;
  bool HasBlockedWord(std::string_view name) const;

  std::shared_ptr<const tarvocore::BattleData> Battle;
  tarvocore::ProgressionDataManager Levels;
  std::vector<tarvocore::ArenaData> Arenas;
  Calendar Dates;
  std::vector<tarvocore::Season> Seasons;
  tarvocore::WorldTourGlobalData TourSettings;
  std::map<std::string, tarvocore::WorldTourEvent> TourEvents;

  NewPlayerTable NewPlayer;
  RankedMatchTable Ranked;
  std::map<std::string, int> CharacterRarities;
  std::map<std::string, tarvocore::GachaDefinition> Chests;
  ShopTable Shop;
  std::map<std::string, tarvocore::ConversionRate> ConversionRates;
  std::vector<TourTier> Tours;
  std::vector<TourTier> TimedTours;
  NewsTable News;
  std::map<std::string, std::vector<tarvocore::BackendCatalogItem>> Catalogs;
  std::vector<std::string> BlockedWords;
  std::map<std::string, Page> Pages;
  WheelTable Wheel;

 private:
  /// Reads one file as a `T` for `use`, which checks and keeps it. Either may throw.
  template <class T, class Use>
  void Load(std::string_view key, Use use);

  void LoadPublished();
  void LoadProgression();
  void LoadChests();
  void LoadShop();
  void LoadTours();
  void LoadCalendar();
  void RequireChest(const std::string& id) const;

  std::filesystem::path directory;
  std::map<std::string, Published> published;
  std::map<std::string, int> colorCounts;
};

}  // namespace tarvo
