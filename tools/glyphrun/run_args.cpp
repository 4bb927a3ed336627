// run_args.cpp: reading the run commands' options.
#include "tools/glyphrun/run_args.h"

#include <charconv>
#include <cstdlib>

#include "game/level/song_table.h"
#include "game/selection/own_song_names.h"

namespace glyph::cli {

// Turns the run commands' argument list into a filled SimulateOptions. ReadRunOptions walks the
// list once with an index that ValueAfter and NumberAfter take by reference: reading a flag's
// value moves the index onto that value, so the loop's own increment then lands on the next
// argument. The first bad value ends the reading with an error, and options set before it stay
// set. When a flag is repeated, the later value wins.
Result<std::string> ValueAfter(const std::vector<std::string>& args, size_t& i) {
  if (i + 1 >= args.size()) return MakeError(args[i] + " needs a value");
  return args[++i];
}

Result<double> NumberAfter(const std::vector<std::string>& args, size_t& i) {
  auto text = ValueAfter(args, i);
  if (!text) return text.error();
  char* end = nullptr;
  double value = std::strtod(text->c_str(), &end);
  // strtod stops at the first character it cannot use, so "1.5x" leaves end on the x and is
  // refused. The empty test is needed because end then already sits on the terminator, and value
  // == value is false only for NaN. ValueAfter has moved i onto the value, so the flag is at i -
  // 1.
  if (text->empty() || *end != '\0' || !(value == value)) return MakeError(args[i - 1] + ": not a number: '" + *text + "'");
  return value;
}

Status ReadRunOptions(const std::vector<std::string>& args, SimulateOptions& options, std::vector<std::string>& rest) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--song") {
      auto v = ValueAfter(args, i);
      if (!v) return v.error();
      // A player's own song (a "midi:" key or a file) is looked up when the run starts.
      if (!FindSongByKey(*v) && v->rfind(kOwnSongKeyPrefix, 0) != 0 && !IsMidiFileName(*v)) {
        std::string keys;
        for (const SongEntry& s : SongTable()) keys += (keys.empty() ? "" : ", ") + s.key;
        return MakeError("unknown song '" + *v + "' (songs: " + keys + ", midi:NAME[/EASY|/HARD] or FILE.mid)");
      }
      options.song = *v;
    } else if (a == "--unlock-all") {
      options.unlockAll = true;
    } else if (a == "--assist") {
      options.assist = true;
    } else if (a == "--mode") {
      auto v = ValueAfter(args, i);
      if (!v) return v.error();
      if (*v == "PANEL") options.mode = LEVEL_OBSTACLES::PANEL;
      else if (*v == "PATTERN") options.mode = LEVEL_OBSTACLES::PATTERN;
      else return MakeError("unknown mode '" + *v + "' (PANEL or PATTERN)");
    } else if (a == "--bot") {
      auto v = ValueAfter(args, i);
      if (!v) return v.error();
      auto bot = ParseBotKind(*v);
      if (!bot) return MakeError("unknown bot '" + *v + "' (perfect, miss-all or random)");
      options.bot = *bot;
    } else if (a == "--seed") {
      auto v = ValueAfter(args, i);
      if (!v) return v.error();
      uint64_t seed = 0;
      auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
      // Both tests are needed: a number past 64 bits sets ec, while "12a" parses as 12 and shows
      // only in end stopping early. A leading minus is refused too, as the type is unsigned.
      if (ec != std::errc() || end != v->data() + v->size()) return MakeError("--seed: not a whole number: '" + *v + "'");
      options.seed = seed;
    } else if (a == "--revive") {
      auto v = ValueAfter(args, i);
      if (!v) return v.error();
      if (*v == "never") options.revive = RevivePolicy::Never;
      else if (*v == "always") options.revive = RevivePolicy::Always;
      else return MakeError("unknown revive choice '" + *v + "' (never or always)");
    } else if (a == "--ads") {
      auto v = ValueAfter(args, i);
      if (!v) return v.error();
      auto outcome = ParseAdOutcome(*v);
      if (!outcome) return MakeError("unknown ads outcome '" + *v + "' (fill, nofill or fail)");
      options.ads = *outcome;
    } else {
      // A misspelt flag lands here as well, so refusing it is left to the caller.
      rest.push_back(a);
    }
  }
  return {};
}

}  // namespace glyph::cli
