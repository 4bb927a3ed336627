// song_list_scene.h: the plain song list the game starts on: each of our songs with its
// difficulty label and best grade, its obstacle mode (PATTERN once unlocked), and a play control.
// Playing writes the choice into the carrier and travels to the song's scene through the loading
// scene (which shows how far the song's music is prepared; the first time, its audio is rendered).
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/scene_manager.h"
#include "game/level/song_table.h"
#include "game/core/vocabulary.h"

namespace glyph {

class Button;
class SettingsController;
class Image;
class Text;

inline constexpr std::string_view kSongListScene = "LevelSelect";

// Writes the song, its difficulty and the obstacle mode into the carrier (the one the game scene
// reads); logs a warning when there is no carrier.
void WriteSongChoice(const SongEntry& song, LEVEL_OBSTACLES mode);

// The modes a song can be played in now: PANEL always, PATTERN once its pattern mode is unlocked.
bool ModeAvailable(const SongEntry& song, LEVEL_OBSTACLES mode);

class SongListController : public Component {
 public:
  struct Row {
    const SongEntry* song = nullptr;
    LEVEL_OBSTACLES mode = LEVEL_OBSTACLES::PANEL;
    Image* card = nullptr;
    Button* play = nullptr;
    Button* modeButton = nullptr;
    Text* modeText = nullptr;
    Text* modeNote = nullptr;  // "MODE", or how to unlock the pattern mode
    Text* best = nullptr;
    std::vector<GameObject*> stars;
  };
  std::vector<Row> rows;
  int selected = 0;
  Text* status = nullptr;  // the loading line
  SettingsController* settings = nullptr;  // the settings panel over the list

  void Start() override;
  void Update() override;

  // Travels to row `index`'s song in its row's mode; a second call before the list is left does nothing.
  void Play(int index);
  void ToggleMode(int index);
  bool loading() const { return loading_; }

 private:
  void Refresh();
  bool loading_ = false;
  int firstShown_ = 0;  // the first row on screen
};

// The scene: a quiet road behind the list.
SceneDefinition SongListSceneDefinition();
void BuildSongListScene(World& world);

}  // namespace glyph
