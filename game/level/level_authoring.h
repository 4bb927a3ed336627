// level_authoring.h: the level designer's operations on a level: make the first level file from
// a song's notes, load it, save edits back, turn lines into coins, clear skip marks. The level
// generator carries these (it is where the designer works); the run itself never calls them.
#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "game/level/level_data.h"

namespace glyph {

class LevelAuthoring {
 public:
  LevelData Level;                     // the current level
  std::vector<NoteData> FilteredSong;  // notes of the chosen lines, in the order they were chosen
  std::string levelFileName;           // a plain name: Resources/Levels/<name>.txt
  bool is_coin_0 = false, is_coin_1 = false, is_coin_2 = false, is_coin_3 = false, is_coin_4 = false;
  // Tools may point at a level file anywhere instead of the content folder.
  std::filesystem::path levelFilePathOverride;

  // The data folder + "/Resources/Levels/" + levelFileName + ".txt".
  std::filesystem::path LevelFilePath() const;

  // A new level file from the notes: every entry SEVEN, none skipped. An existing file there is
  // first copied aside (<file>.bak-<time>) so a designer's edits are never lost.
  void ConvertListIntoJson(const std::vector<NoteData>& notes);
  void GenerateLevelJson();   // ConvertListIntoJson(FilteredSong) when it holds notes
  void LoadLevelJson();       // the level file becomes Level (unchanged on any error)
  void SaveLevelJson();       // Level into the existing level file
  void ConvertLinesInCoins(); // SetLineIntoCoins for each line whose is_coin_N is set
  void SetLineIntoCoins(int line);
  void UncheckSkipForAll();

  bool IsCoinLine(int line) const;

  // The backup made by the last ConvertListIntoJson over an existing file (empty if none).
  std::filesystem::path lastBackup;
};

}  // namespace glyph
