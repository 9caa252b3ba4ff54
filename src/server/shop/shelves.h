#pragma once

#include <optional>

#include "core/progression/shop.h"

namespace tarvo {

struct Call;
class Roster;

/// Internal data: when the player's starter pack was activated, once, at the end of the tutorial.
inline constexpr std::string_view STARTER_PACK_ACTIVATED_KEY = "StarterPackActivated";

/// What the shop has for the caller, within one transaction. When the time of the cards is over, loading it
/// draws new ones and starts the roster's skill purchases again. Nothing is stored before `Save`, and the
/// roster is saved with it.
class Shelves {
 public:
  Shelves(Call& call, Roster& roster);

  tarvocore::StoresData Contents() const;
  /// The cards were drawn just now, so the player has not seen them.
  bool WereRestocked() const { return wereRestocked; }
  void MarkOfferBought();
  void Save();

 private:
  struct State {
    DateTime RotationStart;
    std::vector<std::string> Skills;
    std::vector<std::string> Characters;
    /// The start of the latest turn whose offer was bought. Only a later turn's offer is sold, so that a
    /// process whose clock is behind sells no earlier turn's offer again. A record written before the
    /// starter pack's purchase was kept apart holds the starter pack's start here once it was bought.
    DateTime OfferBought;
    /// Kept apart from the turns, so that buying the starter pack leaves the turn's own offer on the shelf.
    bool StarterPackBought = false;

    void Describe(Fields& fields);
  };

  /// The start of the offer on the shelf: the starter pack's from its activation, as long as it lasts and
  /// is not bought, else the turn of the offer that is due.
  DateTime OfferStart() const;
  std::optional<DateTime> StarterPackStart() const;
  /// The start of the turn of the offer that is due by this process's clock.
  DateTime TurnStart() const;
  std::vector<std::string> DrawSkills() const;
  std::vector<std::string> DrawCharacter() const;
  void AddCards(tarvocore::StoresData& contents) const;
  void AddOffer(tarvocore::StoresData& contents) const;
  void AddCostumes(tarvocore::StoresData& contents) const;

  Call& call;
  Roster& roster;
  State state;
  bool wereRestocked = false;
};

}  // namespace tarvo
