// save_codec.h: the save file: SaveData to and from [MS-NRBF] bytes, and atomic file access.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"
#include "game/progress/nrbf_reader.h"
#include "game/progress/save_records.h"

namespace glyph {

// The library name written in record 2 (and in the list's type argument) unless the caller gives one:
// the full display name of a main code module named GlyphRunner.
inline constexpr std::string_view kDefaultSaveLibraryName =
    "GlyphRunner, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

struct SaveWriteOptions {
  std::string libraryName = std::string(kDefaultSaveLibraryName);
  // The standard serialiser shares a string that several entries hold as one object. Our records hold
  // values, not objects, so by default every name is its own string record (level keys are unique, so
  // this is what the game writes); set this to write each later equal name as a reference to the first.
  bool shareEqualNames = false;
};

// What a read met beyond the values, for the caller to warn about.
struct SaveReadNotes {
  // "SaveData.name" / "LevelScores.name" (escaped): members of the save's records that this build
  // does not know, written by a newer one. The next save would drop them.
  std::vector<std::string> unknownMembers;
  size_t bytesAfterEnd = 0;  // after MessageEnd: ignored, as the standard reader ignores them
};

// Reads a save: parses the stream (any arrangement the format allows) and maps the object graph to
// SaveData by class and member names and types. `libraryName`, when given, receives the library name
// of the root class; `notes`, when given, what was read past. Errors name the byte offset; names
// quoted from the file are escaped and bounded (QuoteBytes).
Result<SaveData> ReadSave(std::span<const uint8_t> bytes, std::string* libraryName = nullptr,
                          SaveReadNotes* notes = nullptr);
// The mapping step alone, for a graph parsed already.
Result<SaveData> SaveFromGraph(const nrbf::Graph& graph);

// Writes the graph as the standard serialiser writes it for a list built by adding entries (see
// ListStorage for the list's capacity and `_version`).
std::vector<uint8_t> WriteSave(const SaveData& data, const SaveWriteOptions& options);
std::vector<uint8_t> WriteSave(const SaveData& data, std::string_view libraryName = kDefaultSaveLibraryName);

// Whole-file forms; the write is atomic (temporary file, flush, rename), so a crash leaves the old or
// the new file. Errors name the file.
Result<SaveData> LoadSaveFile(const std::filesystem::path& path, std::string* libraryName = nullptr,
                              SaveReadNotes* notes = nullptr);
Status WriteSaveFile(const std::filesystem::path& path, const SaveData& data,
                     std::string_view libraryName = kDefaultSaveLibraryName);

}  // namespace glyph
