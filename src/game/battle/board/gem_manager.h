#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/pair.h"
#include "engine/scene/behaviour.h"
#include "game/board/rules/board_state.h"

namespace tarvo {

class BaseClientGem;
class ClientBoardReference;
class ClientGem;
class ClientPowerGem;
class GemBorder;
class PuzzleController;

/// The cells that a tutorial step wants outlined.
struct GemGhostData {
  void Describe(Fields& fields);

  int PositionX = 0;
  int PositionY = 0;
  int Width = 0;
  int Height = 0;
  int Color = 0;
};

/// Draws one board. It only reads the board's state, and keeps a view for each gem and power gem in the
/// board's container. The side's `PlayerController` adds it to that container and drives it every frame.
class GemManager : public Component {
 public:
  enum class OverstackAnimationState { Uninitialized, Start, DropRow, Finished };

  template <class View>
  using ViewPair = tarvocore::Pair<Handle<View>, Handle<View>>;

  static constexpr std::size_t SizeOfGemAsString = 4;

  /// `board` is null for a remote opponent.
  void Init(int playerId, std::shared_ptr<const PuzzleController> board, ClientBoardReference& gemContainer);

  /// One frame of a board that runs on this device.
  void FollowBoard();

  void PreInstantiateGems();
  /// The view is not registered in `GemDict`.
  ClientGem& SpawnClientGem(GemPtr gemData, bool isNextGem);
  void DespawnClientGem(ClientGem& gemView, int key);
  /// Makes the views match the board, with effects and sounds for what has left it.
  void UpdateStaticGems(const GemGrid& currentBoard);
  /// Nothing happens when it has a view already.
  void CreateClientPowerGem(const PowerGemPtr& powerGem);
  /// Returns all views but the falling pair's to the pool; nothing happens without a falling pair.
  void ClearBoard();
  /// Only while the HUD shows this board.
  void PlayGemAudio(const std::string& path,
                    const std::vector<std::pair<std::string, float>>& parameters = {});

  // The falling pair and the outlines: gem_manager_pair.cpp.

  /// After the board has taken a new pair: the preview starts to fall, and the new pair is previewed.
  void CreateNewClientGemPairs();
  void CreatePivot();
  void CreateForeshadow();
  void UpdateActiveGems();
  void UpdateForeshadows();
  void SetForeshadowVisibilty(bool isVisible);
  void CreateTutorialForeshadow(const GemGhostData& data);
  void CleanTutorialForeshadow();
  /// A place for the pair's second gem that swings towards the given one by a limited step.
  Vec3 CalculateRotatedSlidPosition(float activeSX, float activeSY, bool newActiveGemCreated) const;

  // Overstack, stone and shake: gem_manager_effects.cpp.

  /// While overstacked, `UpdateStaticGems` plays the clearing of the lowest rows instead.
  void SetOverstackState(bool state);
  void TurnEntireBoardToStone();
  void ShakeStaticGems() { gemsAreShaking = true; }
  void UpdateShakeGems();
  void UpdateGemShakeState(float shakeProgress);
  void PlayGemShakeAudio(int gemCount, int powerGemCount);

  // A gem as four characters, such as "[B3]" or "(G )": gem_manager_text.cpp.

  static std::string DebugToString(const Gem* gem);
  /// The in-process referee numbers the gem. Throws `std::invalid_argument` for any other text.
  static GemPtr DebugFromString(std::string_view text);

  /// `First` is the gem that the pair turns about.
  ViewPair<ClientGem> ActiveGemPair;
  ViewPair<ClientGem> NextGemPair;
  /// By gem id: the gems on the board that are not part of a power gem, and the falling pair.
  std::map<int, Handle<ClientGem>> GemDict;
  std::map<int, Handle<ClientPowerGem>> PowerGemDict;
  /// Where the falling pair would land.
  ViewPair<GemBorder> Foreshadow;
  Handle<GemBorder> PivotMarker;
  std::optional<std::vector<Handle<GemBorder>>> TutorialForeshadow;
  Handle<ClientBoardReference> BoardReference;
  std::vector<Handle<ClientGem>> GemPool;
  int PlayerID = 0;
  /// How many columns off its own the falling pair is drawn.
  float DeltaX = 0;
  int ForeshadowColA = -1;
  int ForeshadowRowA = -1;
  int ForeshadowColB = -1;
  int ForeshadowRowB = -1;

 private:
  bool IsVisible() const;
  Node& Effects() const;
  ClientGem& MakeGemView() const;
  ClientGem* FindGemView(int gemID) const;
  ClientPowerGem* FindPowerGemView(int powerGemID) const;
  ClientGem& FindOrSpawnGemView(const GemPtr& gem);

  void ShowGem(const GemPtr& gem, Cell cell, bool isAtRest);
  void ShowPowerGemPiece(const Gem& piece, bool isAtRest);
  void ShowGemsInTheAir();
  void RemovePendingViews();

  GemBorder& MakeOutline() const;

  void UpdateOverstackedGems(const GemGrid& currentBoard);
  void InitializeOverstack(const GemGrid& currentBoard);
  void DropOverstackedRows(const GemGrid& currentBoard);
  void SlideOverstackedGems(const GemGrid& currentBoard);
  void ExplodeOverstackedRow(int offset, const GemGrid& currentBoard);
  void PlayOverstackEffect(int left, int right);

  std::shared_ptr<const PuzzleController> myController;
  bool showForeshadow = false;
  // The views that `UpdateStaticGems` has not found on the board yet, in rising order.
  std::vector<int> updateStaticGemKeys;
  std::vector<int> updateStaticPowerGemKeys;

  bool gemsAreShaking = false;
  float gemShakeElapsedTime = 0;
  bool gemsAreOverstacked = false;
  OverstackAnimationState overstackState = OverstackAnimationState::Uninitialized;
  int overstackRowsDropped = 0;
  float overstackElapsedTime = 0;
  float dropProgress = 0;
};

}  // namespace tarvo
