// stored_event.cpp: the JSON form of events and the time texts.
#include "game/analytics/stored_event.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

#include "engine/portable.h"

namespace glyph {

// Builds the object in the order of `params`. The dump has no indentation, so the result is a
// single line that EventLineJson can splice in as it is. An empty list gives "{}".
std::string ParamsJson(const std::vector<StoredParam>& params) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const StoredParam& p : params) {
    // The visit assigns the alternative actually held, which is what keeps an integer apart from a
    // floating-point number. A repeated name keeps its first place and takes the later value: a=1,
    // b=2, a=3 gives {"a":3,"b":2}.
    std::visit([&](const auto& v) { object[p.name] = v; }, p.value);
  }
  // Invalid UTF-8 in a name or value (it comes from files and the inbox) is replaced, not thrown.
  return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The line is put together by hand so that the stored parameters go in verbatim, keeping their
// order and number forms; the other texts pass through `str`, which quotes and escapes them.
std::string EventLineJson(int64_t timeMs, const std::string& session, const std::string& backend,
                          const std::string& name, const std::string& paramsJson) {
  using nlohmann::json;
  auto str = [](const std::string& s) { return json(s).dump(-1, ' ', false, json::error_handler_t::replace); };
  std::string line = "{\"time\":" + str(IsoTimeUtc(timeMs));
  line += ",\"session\":" + str(session);
  line += ",\"backend\":" + str(backend);
  line += ",\"name\":" + str(name);
  // The stored text is ours, but the file is outside the program: a line never carries broken JSON.
  const bool valid = !paramsJson.empty() && json::accept(paramsJson);
  line += ",\"params\":" + (valid ? paramsJson : std::string("{}"));
  return line + "}";
}

namespace {
std::tm UtcParts(int64_t timeMs) {
  // Rounds down for times before 1970 as well: -1 ms gives (-1 - 999) / 1000 = -1 second, where
  // plain division would give 0.
  std::time_t seconds = static_cast<std::time_t>(timeMs >= 0 ? timeMs / 1000 : (timeMs - 999) / 1000);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  return parts;
}
}  // namespace

std::string IsoTimeUtc(int64_t timeMs) {
  std::tm t = UtcParts(timeMs);
  // The remainder of a negative time is negative, so it is shifted into 0..999. For -1 ms this
  // gives 999, which with second -1 reads 1969-12-31T23:59:59.999Z.
  const int ms = static_cast<int>(((timeMs % 1000) + 1000) % 1000);
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, ms);
  return buffer;
}

std::string IsoDayUtc(int64_t timeMs) { return IsoTimeUtc(timeMs).substr(0, 10); }

Result<int64_t> ParseTimeArgument(const std::string& text) {
  const auto bad = [&] {
    return MakeError("'" + text + "' is not a time: give ISO 8601 UTC (2026-12-24T08:30:00Z) or Unix seconds");
  };
  if (text.empty()) return bad();
  // The dashes of a date keep it out of this branch. A text such as "1.2.3" gets in, but the parse
  // stops at the second dot and the end check refuses it.
  const bool numeric = text.find_first_not_of("0123456789.") == std::string::npos;
  if (numeric) {
    double seconds = 0;
    auto [end, ec] = glyph::from_chars(text.data(), text.data() + text.size(), seconds);
    if (ec != std::errc() || end != text.data() + text.size()) return bad();
    // Adding 0.5 rounds to the nearest millisecond: "1.0006" becomes 1000.6, then 1001.1, then
    // 1001.
    return static_cast<int64_t>(seconds * 1000.0 + 0.5);
  }
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, consumed = 0;
  // `consumed` must be 10, so the fields need their full width: "2026-1-2" yields three numbers
  // but only 8 characters, and is refused.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &consumed) != 3 || consumed != 10) return bad();
  size_t pos = 10;
  int ms = 0;
  if (pos < text.size() && (text[pos] == 'T' || text[pos] == ' ')) {
    int n = 0;
    if (std::sscanf(text.c_str() + pos + 1, "%2d:%2d:%2d%n", &h, &mi, &s, &n) != 3 || n != 8) return bad();
    pos += 1 + 8;
    if (pos < text.size() && text[pos] == '.') {
      size_t digits = 0;
      // The first digit counts hundreds: ".5" gives 500 ms. After three digits the scale is 0, so
      // further ones are read but add nothing: ".1239" gives 123.
      int scale = 100;
      for (++pos; pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])); ++pos, ++digits) {
        ms += (text[pos] - '0') * scale;
        scale /= 10;
      }
      if (digits == 0) return bad();
    }
  }
  // Whatever is left after the date or time has to be a zone, so trailing text is refused here
  // too.
  const std::string zone = text.substr(pos);
  if (!(zone.empty() || zone == "Z" || zone == "+00:00")) return bad();
  // Second 60 is let through for leap seconds; the sum below carries it into the next minute.
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return bad();
  using namespace std::chrono;
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // Catches days that pass the range check but don't exist in their month, such as 30 February.
  if (!ymd.ok()) return bad();
  const auto when = sys_days{ymd} + hours{h} + minutes{mi} + seconds{s} + milliseconds{ms};
  return duration_cast<milliseconds>(when.time_since_epoch()).count();
}

int64_t NowUnixMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string NewSessionId() {
  std::random_device device;
  std::uniform_int_distribution<uint64_t> any;
  const uint64_t value = (static_cast<uint64_t>(device()) << 32) ^ device() ^ any(device);
  char buffer[20];
  // Padding with zeros keeps the id at 16 digits for small values too; with the terminator it
  // needs 17 of the 20 bytes.
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
  return buffer;
}

}  // namespace glyph
