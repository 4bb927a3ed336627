// level_data.cpp: the level file's JSON, written with keys in field order and read by key name.
#include "game/level/level_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/portable.h"
#include "game/core/level_limits.h"

namespace glyph {
using Json = nlohmann::ordered_json;

namespace {
// The shortest decimal that reads back to the same 32-bit float, stored as the double it spells.
Json FloatValue(float v) {
  char buf[32];
  auto res = glyph::to_chars(buf, buf + sizeof buf, v);
  // For 0.1f the text is "0.1", so the file says 0.1; converting the float straight to a double
  // would write 0.10000000149011612.
  double d = 0;
  glyph::from_chars(buf, res.ptr, d);
  return Json(d);
}

// ordered_json keeps keys as inserted, so the order of these lines is the order in the file; the
// reader goes by name and does not depend on it.
Json NoteToJson(const NoteData& n) {
  Json j = Json::object();
  j["timeAppear"] = FloatValue(n.timeAppear);
  j["nodeID"] = n.nodeID;
  j["duration"] = FloatValue(n.duration);
  j["stringIndex"] = n.stringIndex;
  j["noteOrder"] = n.noteOrder;
  j["type"] = static_cast<int32_t>(n.type);
  j["isSlash"] = n.isSlash;
  j["isShake"] = n.isShake;
  j["numberNoteID"] = n.numberNoteID;
  return j;
}

// The writer spells the largest floats as their shortest text (3.4028235e+38), a little past the
// float's exact maximum as a double; every double that rounds to a finite float reads back.
constexpr double kFloatMax = std::numeric_limits<float>::max();
bool FitsFloat(double d) {
  const double halfStepPastMax = std::ldexp(1.0, 127 - 24);  // beyond it the rounding gives infinity
  // Strictly less, because the limit itself is midway between the largest float and the next step,
  // 2^104 further, and a tie there rounds to infinity.
  return std::isfinite(d) && std::fabs(d) < kFloatMax + halfStepPastMax;
}

// Field readers: absent keys keep the default; a present key of the wrong type is an error.
struct Reader {
  // The first error stays: once it is set, Field returns null and the later reads do nothing, so
  // LevelFromJson can read a whole entry and test once at its end.
  std::string error;

  // Null means an earlier error, a parent that is not an object (an error set here) or an absent
  // key (no error). A key whose value is JSON null is present, so Float, Int and Bool refuse it.
  const Json* Field(const Json& obj, const char* key, const std::string& where) {
    if (!error.empty()) return nullptr;
    if (!obj.is_object()) {
      error = where + " is not an object";
      return nullptr;
    }
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
  }
  void Fail(const std::string& where, const char* key, const char* want) {
    if (error.empty()) error = where + "." + key + " is not " + want;
  }
  // The clamp covers 3.4028235e+38, which as a double lies just past kFloatMax and should not be
  // cast to float as it stands. A refused value leaves `out` as it was.
  void Float(const Json& obj, const char* key, const std::string& where, float& out) {
    if (const Json* v = Field(obj, key, where)) {
      double d = v->is_number() ? v->get<double>() : 0;
      if (!v->is_number()) Fail(where, key, "a number");
      else if (!FitsFloat(d)) Fail(where, key, "a 32-bit float");
      else out = static_cast<float>(std::clamp(d, -kFloatMax, kFloatMax));
    }
  }
  // A number written with a fraction is refused even when whole, such as 3.0. The range is tested
  // in 64 bits before the cast, so 2147483648 is an error and not a negative number.
  void Int(const Json& obj, const char* key, const std::string& where, int32_t& out) {
    if (const Json* v = Field(obj, key, where)) {
      if (v->is_number_integer() && v->get<int64_t>() >= INT32_MIN && v->get<int64_t>() <= INT32_MAX)
        out = static_cast<int32_t>(v->get<int64_t>());
      else Fail(where, key, "a 32-bit integer");
    }
  }
  void Bool(const Json& obj, const char* key, const std::string& where, bool& out) {
    if (const Json* v = Field(obj, key, where)) {
      if (v->is_boolean()) out = v->get<bool>();
      else Fail(where, key, "true or false");
    }
  }
};
}  // namespace

std::string LevelToJson(const LevelData& level) {
  Json obstacles = Json::array();
  for (const auto& entry : level.Obstacles) {
    Json e = Json::object();
    // An entry without a note is written with a default one, so each entry in the file has a
    // note_data object.
    e["note_data"] = NoteToJson(entry.note_data ? *entry.note_data : NoteData{});
    e["Obstacle"] = static_cast<int32_t>(entry.Obstacle);
    e["skip"] = entry.skip;
    obstacles.push_back(std::move(e));
  }
  Json root = Json::object();
  root["Obstacles"] = std::move(obstacles);
  return root.dump();
}

std::string NotesToJson(const std::vector<NoteData>& notes) {
  Json out = Json::array();
  for (const NoteData& n : notes) out.push_back(NoteToJson(n));
  return out.dump();
}

Result<LevelData> LevelFromJson(std::string_view text) {
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::exception& e) {  // a syntax error, or a number too big for any type
    return MakeError(std::string("not valid JSON: ") + e.what());
  }
  if (!root.is_object()) return MakeError("the level is not a JSON object");
  LevelData level;
  auto it = root.find("Obstacles");
  // A missing or null list is an empty level, not an error: {} gives no entries.
  if (it == root.end() || it->is_null()) return level;
  if (!it->is_array()) return MakeError("Obstacles is not an array");
  if (Status count = CheckEntryCount(it->size(), "Obstacles"); !count) return count.error();
  Reader r;
  int index = 0;
  for (const Json& e : *it) {
    std::string where = "Obstacles[" + std::to_string(index++) + "]";
    ObstacleData entry;
    if (const Json* nd = r.Field(e, "note_data", where); nd && !nd->is_null()) {
      std::string nw = where + ".note_data";
      // This entry's own record, made by ObstacleData's default; a null or absent note_data leaves
      // it at its defaults.
      NoteData& n = *entry.note_data;
      int32_t type = 0;
      r.Float(*nd, "timeAppear", nw, n.timeAppear);
      r.Int(*nd, "nodeID", nw, n.nodeID);
      r.Float(*nd, "duration", nw, n.duration);
      r.Int(*nd, "stringIndex", nw, n.stringIndex);
      r.Int(*nd, "noteOrder", nw, n.noteOrder);
      r.Int(*nd, "type", nw, type);
      r.Bool(*nd, "isSlash", nw, n.isSlash);
      r.Bool(*nd, "isShake", nw, n.isShake);
      r.Int(*nd, "numberNoteID", nw, n.numberNoteID);
      n.type = static_cast<NoteDataType>(type);
    }
    int32_t shape = 0;
    r.Int(e, "Obstacle", where, shape);
    r.Bool(e, "skip", where, entry.skip);
    // Ahead of the limit checks, which would otherwise test defaults left by fields that failed to
    // read.
    if (!r.error.empty()) return MakeError(r.error);
    if (Status s = CheckNoteTime(entry.note_data->timeAppear, where + ".note_data.timeAppear"); !s) return s.error();
    if (Status s = CheckLine(entry.note_data->stringIndex, where + ".note_data.stringIndex"); !s) return s.error();
    const std::optional<SHAPE> stored = ShapeFromNumber(shape);
    if (!stored) return MakeError(where + ".Obstacle " + std::to_string(shape) + " is not a shape (0 to " +
                                   std::to_string(kShapeCount - 1) + ")");
    entry.Obstacle = *stored;
    level.Obstacles.push_back(std::move(entry));
  }
  return level;
}

// Compares by position: the same entries in another order differ. Notes are compared by value, not
// by pointer, and each entry must hold one.
bool SameEntries(const LevelData& a, const LevelData& b) {
  if (a.Obstacles.size() != b.Obstacles.size()) return false;
  for (size_t i = 0; i < a.Obstacles.size(); ++i) {
    const auto& x = a.Obstacles[i];
    const auto& y = b.Obstacles[i];
    if (x.Obstacle != y.Obstacle || x.skip != y.skip) return false;
    if (!(*x.note_data == *y.note_data)) return false;
  }
  return true;
}

}  // namespace glyph
