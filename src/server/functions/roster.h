#pragma once

#include "core/progression/collection.h"
#include "server/accounts/player.h"
#include "server/title/title_data.h"

namespace tarvo {

/// A player's characters, skills and loadout within one transaction. Loading it adds whatever the title data
/// has and the player lacks, a new player's whole roster included; nothing is stored before `Save`.
class Roster {
 public:
  Roster(const Player& player, const TitleData& title);

  tarvocore::Collection Rules() { return {Characters, Skills, title.Levels, title.Characters()}; }
  /// The loadout, with the levels and skills that the records have now.
  const tarvocore::PlayerLoadout& Loadout();
  /// Takes the characters, skins and colours of `choice`, which the caller has checked.
  void SetLineUp(const tarvocore::PlayerLoadout& choice);

  /// Gives a reward and its extra ones. Currency and rank points are stored at once.
  void Grant(const tarvocore::Reward& reward, DateTime now);

  void Save();

  tarvocore::CharacterMap Characters;
  tarvocore::CharacterSkillMap Skills;

 private:
  void AddMissingRecords();
  void SetStartingLineUp();

  Player player;
  const TitleData& title;
  tarvocore::PlayerLoadout loadout;
};

}  // namespace tarvo
