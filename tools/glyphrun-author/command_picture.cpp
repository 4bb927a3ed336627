// glyphrun-author picture NAME --out level.png: the whole level as the road seen from above.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/backend.h"
#include "engine/draw_list.h"
#include "engine/textures.h"
#include "game/level/placement_report.h"
#include "game/pictures/shape_sprites.h"
#include "tools/glyphrun-author/command.h"
#include "tools/glyphrun-author/level_args.h"
#include "tools/glyphrun-author/placement_args.h"

namespace glyph::author {
namespace {

// Draws a whole level as one tall PNG, with song time cut into columns that each run upwards.
// RunPicture loads the level, has PlaceLevel work out which entries the game would place, and uses
// that report to decide colours and faintness. Every obstacle is drawn, placed or not, and is
// matched to the report by its index in level.Level.Obstacles. The drawing is collected in a
// DrawList, background first and entries last, and painted to the file in one go at the end.
const std::string kUsage =
    std::string(
        "usage: glyphrun-author picture NAME --out FILE.png [--seconds S] [--lines L] [--filter F] [--goal Z]\n"
        "Draws the level as the road from above, the start at the bottom of the first column and the\n"
        "song running up each column: the five lines side by side, every entry as its shape at its\n"
        "time, placed entries in the colours the game deals, entries left out (first and last, filtered\n"
        "out, lines not chosen) faint, skip marks crossed out, coins as coins, the goal as a band.\n"
        "  NAME          a level name in Resources/Levels/, or a path to a .txt file\n"
        "  --out FILE    the PNG to write\n"
        "  --seconds S   seconds of song per column (default 30)\n") +
    kPlacementOptions;

constexpr float kLane = 38;          // pixels per line
constexpr float kPerSecond = 64;     // pixels per second of song
// Smaller than kLane, so an icon centred in its lane leaves 4 pixels free on either side.
constexpr float kIcon = 30;
constexpr float kColumnGap = 70;
// kTop leaves room above the road for the title at y 18 and the line numbers at y 64.
constexpr float kTop = 90, kBottom = 40, kLeft = 40;

int RunPicture(const std::vector<std::string>& args) {
  std::string error;
  auto parsed = ParseArgs(args, {"--out", "--seconds", "--lines", "--filter", "--goal", "--mode"}, {}, error);
  if (!parsed) return Usage("picture", error);
  if (parsed->positional.size() != 1) return Usage("picture", "expects one level NAME");
  auto out = parsed->Get("--out");
  if (!out) return Usage("picture", "expects --out FILE.png");
  float perColumn = 30;
  if (auto s = parsed->Get("--seconds")) {
    perColumn = std::strtof(s->c_str(), nullptr);
    // Written as a negated range so that NaN is refused too. Text that is no number gives 0 from
    // strtof and is refused the same way.
    if (!(perColumn >= 2 && perColumn <= 600)) return Usage("picture", "--seconds takes 2 to 600");
  }
  LevelAuthoring level;
  if (auto st = PointAt(level, parsed->positional[0]); !st) return Fail("picture", st.message());
  PlacementSettings settings;
  std::vector<Color> colours;
  if (auto problem = ReadPlacementSettings(*parsed, level, settings, &colours); !problem.empty())
    return Usage("picture", problem);
  if (auto st = LoadLevel(level); !st) return Fail("picture", st.message());
  RegisterShapeSprites();

  const PlacementReport report = PlaceLevel(level.Level, settings);
  // Colours dealt as the game deals them: in placement order, coins taking none.
  std::vector<int> colourOf(level.Level.Obstacles.size(), -1);
  // Indices of the placed entries, for the lookup in the drawing loop, which goes through all
  // entries in level order instead of placement order.
  std::set<int> placed;
  int next = 0;
  for (const PlacedItem& item : report.placed) {
    placed.insert(item.index);
    if (item.shape != SHAPE::COIN && !colours.empty()) {
      // Stays -1 for coins, for entries left out and when there are no colours. With three
      // colours, a placed run of shape, coin, shape, shape, shape gets 0, -1, 1, 2, 0.
      colourOf[static_cast<size_t>(item.index)] = next;
      next = (next + 1) % static_cast<int>(colours.size());
    }
  }
  float lastTime = 0;
  for (const auto& e : level.Level.Obstacles) lastTime = std::max(lastTime, e.note_data->timeAppear);
  // The goal is a distance along the road; dividing by the player's speed turns it into song time,
  // the unit of the vertical axis. Without a goal the last entry's time stands in.
  const float goalTime = report.goal ? *report.goal / GameConstants::PlayerSpeed : lastTime;
  const float endTime = std::max(lastTime, goalTime) + 1;
  // The extra second in endTime leaves space after the last item. With the last time at 65 s and
  // 30 s per column, 66 / 30 rounds up to 3 columns.
  const int columns = std::max(1, static_cast<int>(std::ceil(endTime / perColumn)));
  const float columnWidth = kLane * 5;
  const float height = kTop + perColumn * kPerSecond + kBottom;

  DrawList list;
  // Gaps lie only between columns: 3 columns of 190 pixels give 80 + 570 + 140 = 790 wide, and 30
  // s per column gives 90 + 1920 + 40 = 2050 high.
  list.size = {kLeft * 2 + columns * columnWidth + (columns - 1) * kColumnGap, height};
  list.clearColor = Color::FromHex(0x0b0d1c);
  const std::string title = LevelLabel(level) + "   " + std::to_string(level.Level.Obstacles.size()) + " entries, " +
                            std::to_string(report.placed.size()) + " placed   lines " + LinesText(settings.lines) +
                            "   " + std::string(ToString(settings.filter)) +
                            (report.goal ? "   goal z=" + std::to_string(static_cast<int>(std::lround(*report.goal))) : "");
  list.Text(title, {kLeft, 18}, 22, Color::White(), TextAlign::Left, true);

  auto columnX = [&](int c) { return kLeft + c * (columnWidth + kColumnGap); };
  auto where = [&](float t, int line) -> Vec2 {
    const int c = std::min(columns - 1, static_cast<int>(t / perColumn));
    const float y = kTop + (perColumn - (t - c * perColumn)) * kPerSecond;
    return {columnX(c) + kLane * (static_cast<float>(line) + 0.5f), y};
  };

  for (int c = 0; c < columns; ++c) {
    const float x = columnX(c);
    list.FillRect({x, kTop, columnWidth, perColumn * kPerSecond}, Color::FromHex(0x1b1f3a));
    for (int line = 0; line < 5; ++line) {
      const bool chosen = settings.lines[static_cast<size_t>(line)];
      list.FillRect({x + line * kLane + 2, kTop, kLane - 4, perColumn * kPerSecond},
                    chosen ? Color(0.25f, 0.3f, 0.55f, 0.35f) : Color(0, 0, 0, 0.35f));
      list.Text(std::to_string(line), {x + line * kLane + kLane / 2, kTop - 26}, 16,
                chosen ? Color::White() : Color(1, 1, 1, 0.35f), TextAlign::Center);
    }
    // When the column length is a multiple of 5, the top mark shows the same time as the bottom
    // mark of the next column.
    for (int s = 0; s <= static_cast<int>(perColumn); s += 5) {
      const float t = c * perColumn + s;
      const float y = kTop + (perColumn - s) * kPerSecond;
      list.Line({x - 6, y}, {x + columnWidth, y}, 1, Color(1, 1, 1, 0.18f));
      list.Text(std::to_string(static_cast<int>(t)) + "s", {x - 8, y - 7}, 13, Color(1, 1, 1, 0.6f), TextAlign::Right);
    }
  }

  if (report.goal) {
    // Only the height of this point is used; the band spans the full column, so the line passed in
    // does not matter.
    Vec2 p = where(goalTime, 0);
    const int c = std::min(columns - 1, static_cast<int>(goalTime / perColumn));
    Textures::Draw(list, kGoalStripeSprite, {columnX(c), p.y - 8, columnWidth, 16}, Color::White());
    list.Text("GOAL", {columnX(c) + columnWidth / 2, p.y - 34}, 18, Color::FromHex(0x7cf29a), TextAlign::Center, true);
  }

  const int count = static_cast<int>(level.Level.Obstacles.size());
  for (int i = 0; i < count; ++i) {
    const ObstacleData& e = level.Level.Obstacles[static_cast<size_t>(i)];
    // An entry with a stringIndex outside 0 to 4 is drawn in the nearest outer lane, not outside
    // its column.
    const int line = std::clamp(e.note_data->stringIndex, 0, 4);
    const Vec2 p = where(e.note_data->timeAppear, line);
    const bool isPlaced = placed.count(i) > 0;
    const Rect r{p.x - kIcon / 2, p.y - kIcon / 2, kIcon, kIcon};
    Color tint = isPlaced ? Color::White() : Color(1, 1, 1, 0.22f);
    // White remains for placed entries that were dealt no colour.
    if (isPlaced && colourOf[static_cast<size_t>(i)] >= 0) tint = colours[static_cast<size_t>(colourOf[static_cast<size_t>(i)])];
    if (e.Obstacle == SHAPE::COIN) {
      Textures::Draw(list, kCoinSprite, {p.x - kIcon * 0.35f, p.y - kIcon * 0.35f, kIcon * 0.7f, kIcon * 0.7f},
                     isPlaced ? Color::White() : Color(1, 1, 1, 0.25f));
    } else {
      list.FillRect(r, isPlaced ? Color(0.03f, 0.03f, 0.08f, 0.9f) : Color(0, 0, 0, 0.3f));
      list.StrokeRect(r, 1.5f, Color(tint.r, tint.g, tint.b, tint.a * 0.8f));
      Textures::Draw(list, ShapeGlyphSprite(e.Obstacle), {r.x + 3, r.y + 3, r.w - 6, r.h - 6}, tint);
    }
    // Added after the shape so the cross lies over it. The skip mark is independent of placement,
    // so faint entries can carry one too.
    if (e.skip) {
      const Color red(1, 0.25f, 0.25f, isPlaced ? 1 : 0.8f);
      list.Line({r.x, r.y}, {r.x + r.w, r.y + r.h}, 2.5f, red);
      list.Line({r.x + r.w, r.y}, {r.x, r.y + r.h}, 2.5f, red);
    }
  }

  if (auto st = PaintToPng(list, *out); !st) return Fail("picture", "could not write " + *out + ": " + st.message());
  std::printf("wrote %s: %d columns of %g s, %zu of %d entries placed\n", out->c_str(), columns,
              static_cast<double>(perColumn), report.placed.size(), count);
  return 0;
}

// Takes a pointer into kUsage, a string built at start-up, so it has to be defined after it:
// objects in one source file are initialised in order of definition.
const Registration kPicture{{"picture", "draw the whole level as the road from above (PNG)", kUsage.c_str(), &RunPicture}};

}  // namespace
}  // namespace glyph::author
