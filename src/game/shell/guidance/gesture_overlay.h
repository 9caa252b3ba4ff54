#pragma once

#include <map>

#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class RectTransform;

enum class GestureType {
  Tap,
  SwipeRight,
  SwipeLeft,
  SwipeDown,
  DragUp,
  TapDown,
  TapToRotate,
  Point,
  SwipeLeftAndRight,
  _Count,
};

/// Shows one animated hand over the game. Rotations are in degrees.
class GestureOverlay : public TarvoScreen {
 public:
  /// `position` is in pixels when `unscaledPos` is set, else in canvas units.
  static void ShowGestureAtPosition(GestureType type, Vec2 position, bool unscaledPos, float rotation);
  /// Where the camera sees the pivot; with none, the camera of the pivot's canvas or else the main one.
  static void ShowGestureAtPosition(GestureType type, const Node* pivot, const Camera* referenceCamera,
                                    float rotation);
  /// At fractions of the screen.
  static void ShowGestureAtPosition(GestureType type, float xRatio, float yRatio, float rotation);
  static void Hide();

  void Describe(Fields& fields) override;

  void ShowAndMoveGesture(GestureType type, Vec2 position, bool unscaledPos, float rotation);
  void HideGestures();

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  std::map<GestureType, Handle<RectTransform>> gestureSets;
};

}  // namespace tarvo
