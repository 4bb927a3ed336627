// figure_body.h: what the figure needs to move and meet things: the tag "Player", a collider, a
// kinematic body, the movement, and a "Visual" child that its drawing hangs on.
#pragma once
#include "engine/game_object.h"

namespace glyph {

class PlayerMovement;

// Adds them to `figure`; its drawing (renderers) belongs under the returned movement's visual.
PlayerMovement* AddFigureBody(GameObject& figure);

}  // namespace glyph
