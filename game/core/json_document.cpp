// json_document.cpp: the limits of a JSON document read from outside.
#include "game/core/json_document.h"

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace glyph {

// Bounds a JSON text by size and bracket depth in one flat pass, before the parser sees it. Both
// parse functions run this check first, and ReadJsonFile applies it to a file's text, which it
// returns unparsed. LoadJsonResource builds on that reader and turns its errors into a warning and
// an empty result.
Status CheckJsonLimits(std::string_view text) {
  if (text.size() > kJsonDocumentLimit) return MakeError("it is larger than " + SizeText(kJsonDocumentLimit));
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so an escaped quote does not end the string and brackets
      // after it stay uncounted.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kJsonNestingLimit)
        return MakeError("it is nested deeper than " + std::to_string(kJsonNestingLimit) + " levels");
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Stray closing brackets never take the depth below zero, where they would let later
      // openings nest past the limit.
      --depth;
    }
  }
  return {};
}

namespace {
template <class Json>
Result<Json> Parse(std::string_view text) {
  GLYPH_TRY(CheckJsonLimits(text));
  // Malformed text still comes back as a successful Result, so a caller has to test the value for
  // being discarded.
  return Json::parse(text, nullptr, /*allow_exceptions=*/false);
}
}  // namespace

Result<nlohmann::json> ParseJsonDocument(std::string_view text) { return Parse<nlohmann::json>(text); }
Result<nlohmann::ordered_json> ParseOrderedJsonDocument(std::string_view text) { return Parse<nlohmann::ordered_json>(text); }

std::optional<int64_t> JsonWholeNumber(const nlohmann::json& value) {
  // Tested first because is_number_integer is also true for unsigned values, and reading 2^63 as
  // signed would turn it negative; here it becomes INT64_MAX. A number written 3.0 is a float and
  // gives nothing.
  if (value.is_number_unsigned()) {
    const uint64_t whole = value.get<uint64_t>();
    return whole > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(whole);
  }
  if (value.is_number_integer()) return value.get<int64_t>();
  return std::nullopt;
}

Result<std::string> ReadJsonFile(const std::filesystem::path& path) {
  auto text = ReadFileText(path, kJsonDocumentLimit);
  if (!text) return text.error();
  // The limit message speaks only of "it", so the path is put in front here.
  if (Status limits = CheckJsonLimits(*text); !limits) return MakeError("cannot read " + path.string() + ": " + limits.message());
  return text;
}

std::optional<std::string> LoadJsonResource(const std::string& name) {
  const auto file = Resources::TextPath(name);
  if (!file) return std::nullopt;
  auto text = ReadJsonFile(*file);
  if (!text) {
    Log::Warning(text.message() + "; it is left unread");
    return std::nullopt;
  }
  return std::move(*text);
}

}  // namespace glyph
