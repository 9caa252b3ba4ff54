/*
 * Loads a folder of JSON tables into typed members, checks them against each other, and hands out
 * the published ones as text with a hash. The constructor runs the loaders in order of dependence:
 * battle data gives the characters and ranks, and the chests come before the shop, tours, seasons
 * and wheel that refer to them. Load reads a table, lets a callback check and keep it, and adds
 * the file's path to an error from either step. Once loaded, ForEachKey serves the stored text,
 * except for the season and the events, which it writes afresh for the moment asked about.
 */
#include "server/title/title_data.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/encoding.h"
#include "base/files.h"
#include "base/strings.h"
#include "core/data/constants.h"
#include "core/progression/backend_keys.h"
#include "server/functions/chests.h"

namespace tarvo {

using namespace tarvocore;
namespace fs = std::filesystem;

namespace {

// Counted in hex digits, so 16 of them stand for the first 8 bytes of the SHA-256.
constexpr std::size_t HASH_LENGTH = 16;

template <class Row>
bool HasRow(const std::vector<Row>& table, int index) {
  // A negative index is refused before the table is read; LoadProgression relies on this for a
  // character without a rarity. The size is signed here so that it compares properly with an int.
  return index >= 0 && index < std::ssize(table) && table[index].size() > 1;
}

}  // namespace

// The arguments are built before the call even when the condition holds, so an expression passed
// as place or problem must be valid in both cases.
void Require(bool holds, std::string_view place, std::string_view problem) {
  if (!holds) throw std::invalid_argument(fmt::format("{}: {}", place, problem));
}

// Hash is computed from Text. Members are initialised in the order of their declaration, so Text
// has to stay above Hash in the class.
TitleData::Published::Published(const Json& value)
    : Text(value.Dump()), Hash(ToHex(Sha256(Text)).substr(0, HASH_LENGTH)) {}

// The callback runs inside the try, so that a failed Require in it also gets the file's path.
// Whatever standard exception was thrown, the caller sees a std::runtime_error.
template <class T, class Use>
void TitleData::Load(std::string_view key, Use use) {
  const fs::path file = directory / fmt::format("{}.json", key);
  const Json json = ReadJsonFile(file);
  try {
    const bool strict = key.starts_with("server/");  // The game may know members of the others that we don't.
    use(FromJson<T>(json, strict));
  } catch (const std::exception& error) {
    throw std::runtime_error(fmt::format("{}: {}", file.string(), error.what()));
  }
}

TitleData::TitleData(fs::path folder) : directory(std::move(folder)) {
  // The order matters. LoadProgression needs Characters(), LoadChests needs NewPlayer, LoadShop
  // and LoadTours need Chests, and LoadCalendar needs both Chests and TourEvents. Moving a loader
  // ahead of what it needs would make it refuse good tables or, before LoadPublished, use a null
  // Battle.
  LoadPublished();
  LoadProgression();
  LoadChests();
  LoadShop();
  LoadTours();
  LoadCalendar();

  // Makes a callback for Load that moves the value into a member without further checks. It holds
  // a reference to the member, and Load calls it before returning.
  const auto keepIn = [](auto& member) { return [&member](auto value) { member = std::move(value); }; };
  Load<std::vector<NewsEntry>>("server/News", [&](auto entries) { News = NewsTable(std::move(entries)); });
  Load<decltype(Catalogs)>("server/Catalog", keepIn(Catalogs));
  Load<decltype(BlockedWords)>("server/BlockedWords", keepIn(BlockedWords));
  Load<decltype(Ranked)>("server/RankedMatch", keepIn(Ranked));
  Load<decltype(Pages)>("server/Pages", keepIn(Pages));
  // Check looks up Chests, so the wheel comes after LoadChests. The member is replaced only once
  // the table has passed.
  Load<WheelTable>("server/FortuneWheel", [&](WheelTable table) {
    table.Check(*this);
    Wheel = std::move(table);
  });
}

void TitleData::ForEachKey(DateTime now, const CurrentSeasonTitleData& season,
                           const std::function<void(const std::string&, const Published&)>& visit) const {
  // The values written for the season and the events are temporaries that end with the call to
  // visit, so a visitor must copy what it wants to keep.
  for (const auto& [key, value] : published) {
    if (key == CurrentSeasonDataPlayFabKey) {
      visit(key, Published(ToJson(season)));
    } else if (key == Constants::EVENT_LIST_TITLE_DATA_NAME) {
      Json events = Json::Array();
      for (const GameEvent& event : Dates.EventsAt(now)) {
        // The event's type goes out as the number of the enum value.
        events.Push(ToJson(event)).Set("TypeOfEvent", static_cast<int>(event.TypeOfEvent));
      }
      visit(key, Published(events));
    } else {
      visit(key, value);
    }
  }
}

// For a colour, Amount is not a quantity but a position among the skin's colours: with 3 colours,
// 0 to 2 pass and 3 does not. Skills need an amount above 0, and a costume's amount is not looked
// at.
bool TitleData::IsGrantable(const Reward& reward) const {
  const std::string ownerId = Reward::GetCharacterIdFromSkinOrColorReward(reward.RewardId);
  const auto* owner = Characters().GetCharacter(ownerId);
  const std::string skinId = Reward::GetSkinIdForColorReward(reward.RewardId);
  // The character's own id counts as a skin besides those in Skin_IDs. An unknown character has no
  // owner, so none of its skins, colours or skills pass.
  const bool isSkin = owner && (skinId == ownerId || std::ranges::count(owner->Skin_IDs, skinId) > 0);
  switch (Reward::KindOf(reward.RewardId, Characters())) {
    case RewardKind::Color:
      return isSkin && reward.Amount >= 0 && reward.Amount < ColorCount(skinId);
    case RewardKind::Costume:
      return isSkin;
    case RewardKind::Skill:
      // The skill must be listed for the character that its id leads to.
      return owner && std::ranges::count(owner->Skills, reward.RewardId) > 0 && reward.Amount > 0;
    default:
      return reward.Amount > 0;
  }
}

int TitleData::ColorCount(const std::string& skinId) const {
  // A skin that the colour table does not list has one colour, so only colour 0 of it can be
  // granted.
  const auto found = colorCounts.find(skinId);
  return found == colorCounts.end() ? 1 : found->second;
}

bool TitleData::HasBlockedWord(std::string_view name) const {
  // Case and underscores are taken out first, so that "B_a_D" is searched as "bad".
  const std::string plain = ToLower(ReplaceAll(name, "_", ""));
  return std::ranges::any_of(BlockedWords,
                             [&](const std::string& word) { return ContainsText(plain, word); });
}

void TitleData::LoadPublished() {
  if (!fs::is_directory(directory)) throw std::runtime_error("no title data in " + directory.string());
  Json values = Json::Object();
  // This iterator does not enter subfolders, which is what keeps the tables under "server" out of
  // the published keys. A recursive one would send them to the game.
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    const fs::path& file = entry.path();
    if (file.extension() != ".json") continue;
    const std::string key = file.stem();
    // The key is the file's name without ".json". The value is also kept in values, from which the
    // battle data and the levels are read below.
    published.emplace(key, Published(values.Set(key, ReadJsonFile(file))));
  }
  const auto lookUp = [&](std::string_view key) {
    return values.Contains(key) ? std::optional(values[key]) : std::nullopt;
  };
  try {
    // Characters() and Ranks() dereference Battle, so it has to be set before any later loader
    // runs.
    Battle = BattleData::Load(lookUp);
    Levels.Initialize(lookUp);
  } catch (const std::exception& error) {
    throw std::runtime_error(fmt::format("{}: {}", directory.string(), error.what()));
  }

  // Without this table colorCounts stays empty, and ColorCount answers 1 for every skin.
  if (const Json* skins = values.Find(Constants::SKIN_COLORS_TITLE_DATA_NAME); skins && skins->IsObject()) {
    for (const auto& [skinId, colorSets] : skins->AsObject()) {
      colorCounts[skinId] = static_cast<int>(colorSets.Size());
    }
  }
}

void TitleData::LoadProgression() {
  // These rows are checked and then dropped, for Levels has already been initialised in
  // LoadPublished. An ability's rarity is used as the row index as it stands, unlike a character's
  // below.
  Load<decltype(Levels.SkillProgressionDefinition)>(
      Constants::SKILL_PROGRESSION_TITLE_DATA_NAME, [&](auto rows) {
        for (const auto& skill : Characters().GetAllAbilities()) {
          Require(HasRow(rows, skill.Rarity), skill.Id, "its rarity has no levels");
        }
      });
  Load<decltype(CharacterRarities)>("server/CharacterRarities", [&](auto rarities) {
    for (const auto& character : Characters().GetAllCharacters()) {
      // Character rarities start at 1 and rows at 0, so rarity 1 needs row 0. For a character that
      // is not listed, the map's operator[] adds a 0, which gives index -1 and is refused.
      Require(HasRow(Levels.CharacterProgressionDefinition, rarities[character.ID] - 1), character.ID,
              "needs a rarity, from 1, that has levels in CharacterProgression");
    }
    CharacterRarities = std::move(rarities);
  });
  Load<NewPlayerTable>("server/NewPlayer", [&](NewPlayerTable table) {
    for (const auto& [code, amount] : table.Currencies) {
      // An amount of 0 is allowed, a negative one is not.
      Require(std::ranges::count(CURRENCY_CODES, code) > 0 && amount >= 0, code,
              "is no amount of a currency");
    }
    Require(!table.Characters.empty(), "Characters", "is empty");
    for (const std::string& id : table.Characters) {
      Require(Characters().ContainsCharacter(id), id, "is not in CharacterList");
    }
    NewPlayer = std::move(table);
  });
}

void TitleData::LoadChests() {
  // A slot holds parallel lists: item[i] is a list of ids, and amounts[i] and rarity[i] must match
  // it entry by entry, while probabilities has one entry for each i. The lengths are checked
  // before the loops index by them.
  const auto checkSlot = [&](const std::string& chestId, const GachaSlot& slot) {
    const std::size_t count = slot.item.size();
    Require(count > 0 && slot.amounts.size() == count && slot.rarity.size() == count &&
                slot.probabilities.size() == count,
            chestId, "a slot needs item, amounts, rarity and probabilities of one length");
    for (std::size_t i = 0; i < count; ++i) {
      Require(slot.amounts[i].size() == slot.item[i].size() && slot.rarity[i].size() == slot.item[i].size(),
              chestId, "each item needs an amount and a rarity");
      for (std::size_t j = 0; j < slot.item[i].size(); ++j) {
        const Reward reward{.RewardId = slot.item[i][j], .Amount = slot.amounts[i][j]};
        // A wildcard passes on a positive amount alone, without the lookup that IsGrantable makes
        // for a skin or skill.
        Require(IsGrantable(reward) || (IsChestWildcard(reward.RewardId) && reward.Amount > 0), chestId,
                reward.RewardId + " cannot be granted");
      }
    }
  };
  Load<std::vector<GachaDefinition>>("server/Chests", [&](const std::vector<GachaDefinition>& chests) {
    for (const GachaDefinition& chest : chests) {
      for (const GachaSlot& slot : chest.slots)
        checkSlot(chest.id, slot);
      // emplace keeps the first chest of an id and reports the second as not inserted, which
      // becomes the error.
      Require(Chests.emplace(chest.id, chest).second, chest.id, "is listed twice");
    }
  });
  // This waits until here because NewPlayer is loaded before Chests is filled.
  for (const std::string_view milestone : TUTORIAL_MILESTONES) {
    const auto found = NewPlayer.TutorialChests.find(std::string(milestone));
    Require(found != NewPlayer.TutorialChests.end(), milestone, "has no chest in server/NewPlayer");
    RequireChest(found->second);
  }
}

void TitleData::LoadShop() {
  Load<ShopTable>("server/Shop", [&](ShopTable table) {
    table.Check(*this);
    Shop = std::move(table);
  });
  Load<decltype(ConversionRates)>(Constants::CONVERSION_RATES_TITLE_DATA_NAME, [&](auto rates) {
    for (const auto& [id, rate] : rates) {
      // The amount may be 0, but the price has to be above it.
      Require(std::ranges::count(CURRENCY_CODES, rate.Currency) > 0 &&
                  std::ranges::count(CURRENCY_CODES, rate.PurchaseCurrency) > 0 && rate.Amount >= 0 &&
                  rate.Price > 0,
              id, "needs two currencies, an amount and a price");
    }
    ConversionRates = std::move(rates);
  });
}

void TitleData::LoadTours() {
  Load<decltype(Arenas)>(Constants::ARENA_DATA_TITLE_DATA_NAME, [&](auto arenas) {
    // A list in which no arena is released is refused, even if it has entries.
    Require(std::ranges::any_of(arenas, &ArenaData::Released), "Released", "no arena is");
    Arenas = std::move(arenas);
  });
  Load<WorldTourGlobalData>(Constants::WORLD_TOUR_GLOBAL_DATA_TITLE_DATA_NAME, [&](WorldTourGlobalData data) {
    Require(data.TourSkipCost >= 0 && data.TourUnlockCost >= 0, "TourSkipCost, TourUnlockCost",
            "are negative");
    Require(data.RefreshHour >= 0 && data.RefreshHour < 24, "RefreshHour", "is no hour of the day");
    TourSettings = data;
  });
  Load<std::vector<WorldTourEvent>>(Constants::WORLD_TOUR_EVENTS_TITLE_DATA_NAME, [&](const auto& events) {
    for (const WorldTourEvent& event : events) {
      Require(event.MilestoneRewardCP > 0, event.Id, "MilestoneRewardCP must be positive");
      for (const std::string& chest : event.Rewards)
        RequireChest(chest);
      // LoadCalendar looks world tour events up in this map, so it must be filled before that
      // runs.
      Require(TourEvents.emplace(event.Id, event).second, event.Id, "is listed twice");
    }
  });

  // Shared by both tables of tours. It runs inside Load's callback, so an error names the file
  // that was being read.
  const auto checked = [&](std::vector<TourTier> tiers) {
    Require(!tiers.empty(), "the list", "is empty");
    for (const TourTier& tier : tiers) {
      Require(Ranks().GetById(tier.FromRank) && !tier.Tours.empty(), tier.FromRank,
              "needs a rank and a tour");
      for (const TourRecipe& recipe : tier.Tours) {
        Require(recipe.Stages > 0, tier.FromRank, "a tour needs a stage");
        RequireChest(recipe.Chest);
      }
    }
    return tiers;
  };
  Load<decltype(Tours)>("server/ToursByRank", [&](auto tiers) { Tours = checked(tiers); });
  Load<decltype(Tours)>("server/TimedToursByRank", [&](auto tiers) { TimedTours = checked(tiers); });
}

void TitleData::LoadCalendar() {
  Load<decltype(Seasons)>(SeasonDataTitleKey, [&](auto seasons) {
    Require(!seasons.empty(), "the list", "is empty");
    for (const Season& season : seasons) {
      Require(!season.GachaId.empty(), season.Id, "has no chests");
      // Each entry of GachaId is the list of chests for one term, and neither the season nor a
      // term may be without any.
      for (const auto& chests : season.GachaId) {
        Require(!chests.empty(), season.Id, "a term has no chests");
        for (const std::string& chest : chests)
          RequireChest(chest);
      }
    }
    Seasons = std::move(seasons);
  });
  Load<CurrentSeasonTitleData>(CurrentSeasonDataPlayFabKey, [&](auto first) {
    // The calendar needs the number of seasons, so Seasons must be kept before this file is read.
    Dates.SetSeasons(first, static_cast<int>(Seasons.size()));
  });
  Load<std::vector<GameEvent>>(Constants::EVENT_LIST_TITLE_DATA_NAME, [&](const auto& events) {
    for (const GameEvent& event : events) {
      // Only a world tour's Data is looked up, as an id in TourEvents; other kinds of event pass
      // without a check of theirs.
      Require(event.TypeOfEvent != GameEventType::WORLDTOUR || TourEvents.contains(event.Data), event.Id,
              "its Data is not in WorldTourEvents2");
    }
    Dates.SetEvents(events);
  });
}

// Works only after LoadChests has filled Chests; before that it would refuse every id.
void TitleData::RequireChest(const std::string& id) const {
  Require(Chests.contains(id), id, "is not in server/Chests");
}

// This table and those below come from files under "server/", which Load reads strictly, so a new
// member in a file needs its line here as well.
void NewPlayerTable::Describe(Fields& fields) {
  fields.Required("Currencies", Currencies);
  fields.Required("Characters", Characters);
  fields.Optional("TutorialWinGold", TutorialWinGold);
  fields.Required("TutorialChests", TutorialChests);
}

void RankedMatchTable::Describe(Fields& fields) {
  fields.Required("WinGold", WinGold);
  fields.Required("LossGold", LossGold);
  fields.Required("RatingWeight", RatingWeight);
}

void TourRecipe::Describe(Fields& fields) {
  fields.Optional("Color", Color);
  fields.Required("Stages", Stages);
  fields.Required("CP", CP);
  fields.Required("Chest", Chest);
  fields.Optional("AiDifficulty", AiDifficulty);
  fields.Optional("LevelOffset", LevelOffset);
  fields.Optional("HealthMod", HealthMod);
  fields.Optional("CounterMod", CounterMod);
  fields.Optional("Supports", Supports);
}

// FromRank is the id of a rank, which LoadTours looks up in Ranks().
void TourTier::Describe(Fields& fields) {
  fields.Required("FromRank", FromRank);
  fields.Required("Tours", Tours);
}

void Page::Describe(Fields& fields) {
  fields.Required("Title", Title);
  fields.Required("Paragraphs", Paragraphs);
}

}  // namespace tarvo
