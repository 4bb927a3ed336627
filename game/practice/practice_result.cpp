// practice_result.cpp: the practice's end card.
#include "game/practice/practice_result.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ui.h"
#include "engine/world.h"
#include "game/core/run_events.h"
#include "game/core/run_state.h"
#include "game/display/card_layout.h"
#include "game/display/press_guard.h"
#include "game/display/ui_kit.h"
#include "game/pictures/hud_sprites.h"
#include "game/practice/practice_loop.h"

namespace glyph {
namespace {

using C = HudColors;
constexpr Vec2 kCenter{0.5f, 0.5f};
// Narrow enough that an upright phone shows it at nearly its size (its buttons stay a finger wide).
constexpr Vec2 kResultCard{460, 540};
constexpr size_t kPassLinesShown = 6;  // the last ones, when a loop ran longer

// Rounds down to the whole second, so 59.9 reads 0:59, and a negative time reads 0:00. Minutes do
// not roll over into hours: 3725 seconds read 62:05.
std::string Clock(double seconds) {
  const int whole = static_cast<int>(std::max(0.0, std::floor(seconds)));
  // Large enough for the biggest int: 35791394 minutes, the colon, two digits and the terminator
  // take 12 characters.
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
  return text;
}

}  // namespace

// Lays out the card and returns the component, with `loop` still null: the caller sets it, and
// until then the end card has no passes to tell of.
PracticeResult* PracticeResult::Build(World& w, Transform* overlay) {
  // The card is hidden until the end; the component stands beside it, awake, to hear the end.
  GameObject* root = UiStretch(w, overlay, "PracticeResult");
  auto* result = root->AddComponent<PracticeResult>();
  GameObject* panel = Hidden(UiStretch(w, &root->transform(), "Panel"));
  result->panel = panel;
  Dim(w, &panel->transform());
  GameObject* card = FittedCard(w, &panel->transform(), kResultCard);
  Transform* c = &card->transform();
  // Heights count from the card's middle, so the top edge is at 270 and the title's centre at 222.
  const float top = kResultCard.y / 2;
  const float wide = kResultCard.x - 2 * kCardPadding;
  Label(w, c, "Title", "PRACTICE", kCenter, {0, top - 48}, {wide, 56}, 44, C::Cyan, true);
  result->song = Label(w, c, "Song", "", kCenter, {0, top - 96}, {wide, 30}, 22, C::Ink, true);
  // A long song name may lose its end, but the two lines below shrink instead, so that no figure
  // in them is cut off.
  result->song->horizontalOverflow = TextOverflow::Ellipsis;
  result->what = Label(w, c, "What", "", kCenter, {0, top - 128}, {wide, 26}, 18, C::Dim);
  result->what->horizontalOverflow = TextOverflow::Shrink;
  result->summary = Label(w, c, "Summary", "", kCenter, {0, top - 170}, {wide, 34}, 24, C::Gold, true);
  result->summary->horizontalOverflow = TextOverflow::Shrink;
  // The block is 160 high for up to kPassLinesShown lines of size 18; raising that count needs
  // more room here.
  result->passLines = Label(w, c, "Passes", "", kCenter, {0, top - 280}, {wide, 160}, 18, C::Dim);
  const std::vector<ButtonSlot> row = ButtonRow(kResultCard, 2, BottomRowY(kResultCard));
  result->again = PillButton(w, c, "AgainButton", "AGAIN", kCenter, row[0].centre, row[0].size, C::Cyan, kHudPlay);
  result->menu = PillButton(w, c, "MenuButton", "MENU", kCenter, row[1].centre, row[1].size, C::Pink);
  panel->AddComponent<PressGuard>()->buttons = {result->again, result->menu};
  return result;
}

// Listens from the start of the run, while the panel is still hidden. The callback holds a plain
// `this`, so the subscription is kept in `ended_` and must not outlive the component.
void PracticeResult::Start() {
  ended_ = Subscription<>(RunEvents::OnPracticeEnded, [this] {
    const std::optional<PracticeSettings>& practice = ActivePractice();
    RunState* run = RunState::Instance;
    if (!practice) return;
    // Both sources may be absent: without a loop the summary reads "0 gates met, 0 missed", and
    // without a run the song's name stays blank.
    Show(*practice, loop ? loop->passes() : std::vector<PracticePass>{}, run ? run->SongName() : std::string());
  });
}

// Ends the subscription here, since a later end of practice would otherwise call into a destroyed
// card.
void PracticeResult::OnDestroy() { ended_.Reset(); }

// Builds the line from the settings alone: from 65.4 to 80 at 75 % in a loop gives "from 1:05 to
// 1:20  ·  75 %  ·  loop". Without an end, the "to" part is left out.
std::string PracticeResult::WhatLine(const PracticeSettings& practice) {
  std::string line = "from " + Clock(practice.from);
  if (practice.to) line += " to " + Clock(*practice.to);
  line += "  ·  " + std::to_string(practice.speed) + " %";
  if (practice.loop) line += "  ·  loop";
  return line;
}

// Counts gates for a single pass and clean passes for several. An empty list is told as a pass
// with nothing met and nothing missed.
std::string PracticeResult::SummaryLine(const std::vector<PracticePass>& passes) {
  if (passes.size() <= 1) {
    const int met = passes.empty() ? 0 : passes.front().gates;
    const int missed = passes.empty() ? 0 : passes.front().missed;
    // At least one gate must be met, or a practice stopped before its first gate would be praised
    // as clean.
    if (missed == 0 && met > 0) return "A clean pass: " + std::to_string(met) + " gates, none missed";
    return std::to_string(met) + " gates met, " + std::to_string(missed) + " missed";
  }
  const auto clean = std::count_if(passes.begin(), passes.end(), [](const PracticePass& p) { return p.clean(); });
  return std::to_string(clean) + " clean " + (clean == 1 ? "pass" : "passes") + " of " + std::to_string(passes.size());
}

std::string PracticeResult::PassLines(const std::vector<PracticePass>& passes) {
  // A single pass is told in full by the summary already.
  if (passes.size() <= 1) return "";
  std::string lines;
  // With 9 passes this starts at index 3 and lists Pass 4 to Pass 9. The comparison comes first
  // because the sizes are unsigned: 4 - 6 would wrap to a huge index.
  const size_t first = passes.size() > kPassLinesShown ? passes.size() - kPassLinesShown : 0;
  for (size_t i = first; i < passes.size(); ++i) {
    if (!lines.empty()) lines += "\n";
    lines += "Pass " + std::to_string(i + 1) + ": " + std::to_string(passes[i].gates) + " gates, " +
             std::to_string(passes[i].missed) + " missed" + (passes[i].clean() ? ": clean" : "");
  }
  return lines;
}

// Sets all four texts before the panel appears, so nothing from an earlier call is seen. The texts
// must exist, as they do after Build; only the panel may be null.
void PracticeResult::Show(const PracticeSettings& practice, const std::vector<PracticePass>& passes,
                          const std::string& songName) {
  song->text = songName;
  what->text = WhatLine(practice);
  summary->text = SummaryLine(passes);
  passLines->text = PassLines(passes);
  if (panel) panel->SetActive(true);
}

// Also false while a parent of the panel is inactive, even if the panel itself is on.
bool PracticeResult::showing() const { return panel && panel->activeInHierarchy(); }

}  // namespace glyph
