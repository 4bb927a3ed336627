// level_store.h: the shipped levels as packed records. At start-up every level file under the
// content folder's Resources/Levels/ is read once and registered in the resource store as
// "Levels/<name>", so a game scene takes its level from the store and never reads a file itself.
#pragma once
#include <string>

namespace glyph {

// The store's name of a level: "Levels/<levelFile>".
std::string LevelResourceName(const std::string& levelFile);
// Reads and registers every Resources/Levels/*.txt; returns how many were registered. A file that
// is not a level is left out with a warning; its song's scene refuses to load with that error.
int RegisterShippedLevels();
// Why a level file was left out at the last registration ("the level file ... is not a level:
// Obstacles[3]..."), or "" when it was registered or never seen.
std::string ShippedLevelError(const std::string& levelFile);

}  // namespace glyph
