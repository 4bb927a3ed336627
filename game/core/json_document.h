// json_document.h: every JSON document the game reads from outside (a settings file, a server's
// answer, a push message, a save's description) goes through here, so none can be large enough to
// hold the game up or nested deep enough to exhaust the stack of the code that walks it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/result.h"

namespace glyph {

inline constexpr size_t kJsonDocumentLimit = size_t(1) << 20;  // 1 MiB
inline constexpr int kJsonNestingLimit = 64;  // our documents nest three deep; 64 leaves room

// The text's size and nesting, counted without recursion: "it is larger than 1 MiB" or "it is
// nested deeper than 64 levels".
Status CheckJsonLimits(std::string_view text);

// The document, once within the limits. A text that is not JSON gives a discarded value, for the
// caller to say what it expected there.
Result<nlohmann::json> ParseJsonDocument(std::string_view text);
Result<nlohmann::ordered_json> ParseOrderedJsonDocument(std::string_view text);

// A value that must be a whole number, as a 64-bit one (beyond that range it reads as the nearer
// end, for the caller's clamp to name); nothing when it is not a whole number.
std::optional<int64_t> JsonWholeNumber(const nlohmann::json& value);

// A JSON document's file, read whole and checked against the limits; one past the size limit is
// refused before it is read (errors name the file).
Result<std::string> ReadJsonFile(const std::filesystem::path& path);
// Resources/<name>.json (or .txt); nothing when there is none. One that cannot be read or is past
// the limit is nothing too, with a warning naming the file.
std::optional<std::string> LoadJsonResource(const std::string& name);

}  // namespace glyph
