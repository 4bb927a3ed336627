// player_figure.h: the building of the run's figure around its PlayerController.
#pragma once
#include "game/core/vocabulary.h"

namespace glyph {

class GameObject;
class PlayerController;

// Dresses a figure for the run: its collider and body, movement, sprite, animation states
// ("Change" and "Invulnerable"), appearance table, effect pool and the controller itself.
// Components the figure already carries are kept.
struct PlayerFigureOptions {
  SHAPE startShape = GameConstants::FigureStartShape;
  float invulnerabilityTime = 3;
  bool godMode = false;
};
PlayerController* AddPlayerController(GameObject& figure, const PlayerFigureOptions& options = {});

}  // namespace glyph
