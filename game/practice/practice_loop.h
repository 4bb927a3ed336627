// practice_loop.h: the passes of a practice over its stretch. It counts the gates met and missed in
// each pass; where the stretch ends before the song does, it ends the practice there or, for a
// loop, starts the next pass: the figure, the road, the stretch's gates and the music go back to
// the stretch's start.
#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "game/core/practice.h"

namespace glyph {

class LevelGenerator;
class PlayerController;
class World;

// Puts a practice's run where its stretch starts (PracticeRunStart): the figure, the camera rig and
// the appearance zones moved along the road, the road's first piece laid behind the figure.
void PlaceAtPracticeStart(World& world, GameObject& figure, GameObject& rig, GameObject* zones);

class PracticeLoop : public Component {
 public:
  PlayerController* player = nullptr;
  LevelGenerator* generator = nullptr;
  GameObject* zones = nullptr;  // the appearance zones that follow the figure

  void Start() override;
  void Update() override;

  // Ends the pass under way where it stands (the song's end was reached); a second call adds nothing.
  void ClosePass();
  // Stops a loop at the player's word: the pass under way is left uncounted and the run ends.
  void Stop();
  const std::vector<PracticePass>& passes() const { return passes_; }
  int CleanPasses() const;

 private:
  void BeginPass();
  void StartAgain();  // the next pass from the stretch's start
  std::vector<PracticePass> passes_;
  int gatesBefore_ = 0;
  int missedBefore_ = 0;
  bool open_ = false;  // a pass is under way
  bool ended_ = false;
};

}  // namespace glyph
