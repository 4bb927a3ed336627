// level_store.h: the shipped levels as packed records. At start-up every level file under the
// content folder's Resources/Levels/ is read once and registered in the resource store as
// "Levels/<name>", so a game scene takes its level from the store and never reads a file itself.
#pragma once
#include <string>

namespace glyph {

// The store's name of a level: "Levels/<levelFile>".
std::string LevelResourceName(const std::string& levelFile);
// Reads and registers every Resources/Levels/*.txt; returns how many were registered. A file that
// is not a level is logged as an error and left out.
int RegisterShippedLevels();

}  // namespace glyph
