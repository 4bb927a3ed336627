// save_json.cpp: SaveData to and from JSON text, floats exact to the bit.
#include "save_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/quoted_bytes.h"
#include "game/core/json_document.h"

namespace glyph {

using nlohmann::ordered_json;

namespace {

// FloatFrom reads back each form chosen here (string, integer or double), so the two have to
// change together.
ordered_json FloatJson(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  // Negative zero goes the long way because an integer has no sign for zero and the save would
  // lose that bit. The upper bound keeps the cast below far inside int64_t; converting a larger
  // float could be undefined.
  if (f == std::trunc(f) && std::fabs(f) < 9007199254740992.0f && !(f == 0 && std::signbit(f))) {
    return static_cast<int64_t>(f);  // whole amounts print without a point: 150, not 150.0
  }
  // The shortest decimal of the float, carried as the nearest double; the JSON writer prints the
  // shortest text of that double, which reads back to the same float.
  char buf[64];
  // to_chars writes no terminating zero, so the text is cut at `end` below. The buffer is far
  // longer than the shortest form of a float, so the error code carries no news.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  (void)ec;
  // Widening 0.1f directly would print 0.10000000149011612; going through the text "0.1" gives the
  // double 0.1, which prints as 0.1.
  double d = std::strtod(std::string(buf, end).c_str(), nullptr);
  if (static_cast<float>(d) != f) d = f;  // never lose the value
  return d;
}

// Carries a failure from any depth of the readers up to SaveFromJson, which turns it into an error
// Result. It has no base class, so only a handler for this type or a catch-all stops it.
struct JsonError {
  std::string message;
};

// `where` is the path of the value, such as LevelScores[2].best_score. Callers rely on this not
// returning: they have no else branch after it.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw JsonError{where + ": " + what}; }

float FloatFrom(const ordered_json& v, const std::string& where) {
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<float>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
    Fail(where, "expected a number, got the string \"" + QuoteBytes(s) + "\"");
  }
  if (!v.is_number()) Fail(where, "expected a number, got " + std::string(v.type_name()));
  // Read as a double first so the range can be checked before narrowing. The exact halfway value
  // would round up to infinity, so the check refuses it too.
  double d = v.get<double>();
  // Halfway between the largest float and the next power of two a 32-bit float becomes infinite.
  if (std::fabs(d) >= 0x1.ffffffp127) Fail(where, "out of the range of a 32-bit float");
  return static_cast<float>(d);
}

int32_t Int32From(const ordered_json& v, const std::string& where) {
  // The test goes by how the number was written: 150.0 is held as a floating-point number and is
  // refused although it is whole.
  if (!v.is_number_integer()) Fail(where, "expected a whole number, got " + std::string(v.type_name()));
  // The parser holds non-negative integers as unsigned. Read as int64_t, 18446744073709551615
  // would become -1 and pass the range check, so this case is compared unsigned.
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) Fail(where, "out of the range of a 32-bit integer");
    return static_cast<int32_t>(u);
  }
  auto i = v.get<int64_t>();
  if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) {
    Fail(where, "out of the range of a 32-bit integer");
  }
  return static_cast<int32_t>(i);
}

bool BoolFrom(const ordered_json& v, const std::string& where) {
  if (!v.is_boolean()) Fail(where, "expected true or false, got " + std::string(v.type_name()));
  return v.get<bool>();
}

RANK RankFrom(const ordered_json& v, const std::string& where) {
  if (v.is_string()) {
    auto rank = RankFromString(v.get_ref<const std::string&>());
    if (!rank) Fail(where, "unknown rank \"" + QuoteBytes(v.get<std::string>()) + "\" (NONE, BAD, GOOD, PERFECT or a number)");
    return *rank;
  }
  const int32_t number = Int32From(v, where);
  // The range is checked before the cast, so a RANK read from a number is one of the four named
  // values.
  if (number < static_cast<int32_t>(RANK::NONE) || number > static_cast<int32_t>(RANK::PERFECT))
    Fail(where, "rank " + std::to_string(number) + " is not one of -1 (NONE), 0 (BAD), 1 (GOOD), 2 (PERFECT)");
  return static_cast<RANK>(number);
}

LevelScores EntryFrom(const ordered_json& v, const std::string& where) {
  if (!v.is_object()) Fail(where, "expected an object, got " + std::string(v.type_name()));
  LevelScores s;
  // Keys have to match those written by SaveToJson letter for letter, "higest_Rank" included; any
  // other spelling ends in the unknown key error. A field whose key is absent keeps its default
  // from `s`.
  for (const auto& [key, value] : v.items()) {
    std::string at = where + "." + QuoteBytes(key);
    if (key == "levelName") {
      if (value.is_null()) s.levelName.reset();
      else if (value.is_string()) s.levelName = value.get<std::string>();
      else Fail(at, "expected a string or null, got " + std::string(value.type_name()));
    } else if (key == "best_Combo") {
      s.best_Combo = Int32From(value, at);
    } else if (key == "best_score") {
      s.best_score = Int32From(value, at);
    } else if (key == "higest_Rank") {
      s.higest_Rank = RankFrom(value, at);
    } else if (key == "pattern_obstacle_unlocked") {
      s.pattern_obstacle_unlocked = BoolFrom(value, at);
    } else {
      Fail(at, "unknown key");
    }
  }
  return s;
}

}  // namespace

// ordered_json keeps insertion order, so the order of these assignments is the order of keys in
// the output.
std::string SaveToJson(const SaveData& data) {
  ordered_json j;
  j["currency"] = FloatJson(data.currency);
  j["vibrationsOff"] = data.vibrationsOff;
  j["audio_volume"] = FloatJson(data.audio_volume);
  // A missing list and an empty one stay distinct: null here, [] below, and SaveFromJson restores
  // each as it was.
  if (!data.LevelScores) {
    j["LevelScores"] = nullptr;
  } else {
    ordered_json list = ordered_json::array();
    for (const auto& s : *data.LevelScores) {
      ordered_json e;
      e["levelName"] = s.levelName ? ordered_json(*s.levelName) : ordered_json(nullptr);
      e["best_Combo"] = s.best_Combo;
      e["best_score"] = s.best_score;
      e["higest_Rank"] = static_cast<int32_t>(s.higest_Rank);
      e["pattern_obstacle_unlocked"] = s.pattern_obstacle_unlocked;
      list.push_back(std::move(e));
    }
    j["LevelScores"] = std::move(list);
  }
  // The default error handler throws on bytes that are not UTF-8; `replace` lets a damaged name
  // still be printed.
  return j.dump(2, ' ', false, ordered_json::error_handler_t::replace);
}

Result<SaveData> SaveFromJson(std::string_view text) {
  GLYPH_TRY(CheckJsonLimits(text));
  ordered_json j;
  try {
    j = ordered_json::parse(text.begin(), text.end());
  } catch (const ordered_json::exception& e) {
    return MakeError(std::string("not valid JSON: ") + e.what());
  }
  // Only JsonError is caught here. A type error of the JSON library would escape, so a reader must
  // check the type before it calls get.
  try {
    if (!j.is_object()) Fail("the save", "expected an object, got " + std::string(j.type_name()));
    SaveData data;
    for (const auto& [key, value] : j.items()) {
      if (key == "currency") {
        data.currency = FloatFrom(value, key);
      } else if (key == "vibrationsOff") {
        data.vibrationsOff = BoolFrom(value, key);
      } else if (key == "audio_volume") {
        data.audio_volume = FloatFrom(value, key);
      } else if (key == "LevelScores") {
        if (value.is_null()) {
          data.LevelScores.reset();
        } else if (value.is_array()) {
          std::vector<LevelScores> entries;
          for (size_t i = 0; i < value.size(); ++i) entries.push_back(EntryFrom(value[i], key + "[" + std::to_string(i) + "]"));
          // The list is stored only once all its entries have been read; a bad entry leaves by
          // exception before this.
          data.LevelScores = std::move(entries);
        } else {
          Fail(key, "expected an array or null, got " + std::string(value.type_name()));
        }
      } else {
        Fail(QuoteBytes(key), "unknown key");
      }
    }
    return data;
  } catch (const JsonError& e) {
    return MakeError(e.message);
  }
}

}  // namespace glyph
