// level_args.cpp: level names, line lists and argument reading for the level subcommands.
#include "tools/glyphrun-author/level_args.h"

#include <algorithm>

#include "engine/log.h"
#include "game/level/game_scenes.h"

namespace glyph::author {
namespace {
// Turns command line text into level files, line sets and flags for the subcommands. ParseArgs
// splits the words, PointAt aims a LevelAuthoring at a file, and LoadLevel and SaveLevel then work
// on that target, so PointAt has to come first. Loading and saving report failure through the log,
// which Logged captures and turns into a Status.
bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Runs a level file operation and turns the errors it logs into a Status.
template <class Op>
Status Logged(Op op) {
  // Has to exist before op runs, because the captured lines are the only sign of failure used
  // here. The first Error line becomes the message; lines of other levels are ignored.
  LogCapture capture;
  Log::SetQuiet(true);
  op();
  Log::SetQuiet(false);
  for (const LogLine& line : capture.Lines())
    if (line.level == LogLevel::Error) return MakeError(line.text);
  return {};
}
}  // namespace

Status PointAt(LevelAuthoring& authoring, const std::string& name) {
  if (name.empty()) return MakeError("expects a level NAME or a path");
  if (name.find('/') != std::string::npos || EndsWith(name, ".txt")) {
    authoring.levelFilePathOverride = name;
    std::filesystem::path p(name);
    // The stem stands in for the level name, so "songs/abc.txt" gives "abc" and SceneOfLevel can
    // still match a level given by path.
    authoring.levelFileName = p.stem().string();
    return {};
  }
  authoring.levelFileName = name;
  // An override left from an earlier call would win in LevelLabel over the new name.
  authoring.levelFilePathOverride.clear();
  if (authoring.LevelFilePath().empty()) return MakeError("'" + name + "' is not a plain level name");
  return {};
}

std::string LevelLabel(const LevelAuthoring& authoring) {
  return authoring.levelFilePathOverride.empty() ? authoring.levelFileName : authoring.levelFilePathOverride.string();
}

Status LoadLevel(LevelAuthoring& authoring) {
  auto st = Logged([&] { authoring.LoadLevelJson(); });
  if (!st) return MakeError(LevelLabel(authoring) + ": " + st.message() + " (" + authoring.LevelFilePath().string() + ")");
  return {};
}

Status SaveLevel(LevelAuthoring& authoring) {
  auto st = Logged([&] { authoring.SaveLevelJson(); });
  if (!st) return MakeError(LevelLabel(authoring) + ": " + st.message());
  return {};
}

std::optional<std::array<bool, 5>> ParseLines(const std::string& text, std::string& error) {
  std::array<bool, 5> lines{};
  if (text.empty()) {
    error = "expects lines such as 0,2";
    return std::nullopt;
  }
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (part.size() != 1 || part[0] < '0' || part[0] > '4') {
      error = "lines are 0 to 4 separated by commas, not '" + text + "'";
      return std::nullopt;
    }
    lines[static_cast<size_t>(part[0] - '0')] = true;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return lines;
}

// Writes set lines in rising order, whatever order they were typed in: "2,0" read by ParseLines
// comes back as "0,2".
std::string LinesText(const std::array<bool, 5>& lines) {
  std::string out;
  for (int i = 0; i < 5; ++i) {
    if (!lines[static_cast<size_t>(i)]) continue;
    if (!out.empty()) out += ',';
    out += static_cast<char>('0' + i);
  }
  return out;
}

const GameSceneSettings* SceneOfLevel(const LevelAuthoring& authoring) {
  for (const GameSceneSettings& s : GameSceneTable())
    if (s.song().levelFile == authoring.levelFileName) return &s;
  return nullptr;
}

std::optional<std::string> ParsedArgs::Get(const std::string& flag) const {
  // Searched from the back, so a repeated flag takes its last value.
  for (auto it = flags.rbegin(); it != flags.rend(); ++it)
    if (it->first == flag) return it->second;
  return std::nullopt;
}

bool ParsedArgs::Has(const std::string& flag) const { return Get(flag).has_value(); }

std::optional<ParsedArgs> ParseArgs(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                                    const std::vector<std::string>& booleans, std::string& error) {
  ParsedArgs out;
  auto in = [](const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (in(valued, a)) {
      if (i + 1 >= args.size()) {
        error = a + " expects a value";
        return std::nullopt;
      }
      // Takes the next word whatever it looks like, so "--goal -5" works. The ++i keeps the loop
      // from reading the value again.
      out.flags.emplace_back(a, args[++i]);
    } else if (in(booleans, a)) {
      out.flags.emplace_back(a, "");
    } else if (a.size() > 1 && a[0] == '-' && !(a.size() > 1 && std::isdigit(static_cast<unsigned char>(a[1])))) {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    } else {
      // A lone "-" and words such as "-5" also end up here, since a dash counts as an option only
      // when something other than a digit follows it.
      out.positional.push_back(a);
    }
  }
  return out;
}

}  // namespace glyph::author
