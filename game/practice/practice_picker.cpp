// practice_picker.cpp: the picker's card, its choices and keys.
#include "game/practice/practice_picker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "engine/input.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/display/card_layout.h"
#include "game/display/ui_kit.h"
#include "game/level/song_table.h"
#include "game/pictures/hud_sprites.h"

namespace glyph {
namespace {

using C = HudColors;
constexpr Vec2 kCenter{0.5f, 0.5f};
// Every row below is placed from this height: y counts up from the card's centre, so its upper
// edge is at 270, the step buttons land at 26, the speed buttons at -54 and the loop button at
// -120. A change of height shifts them all together.
constexpr Vec2 kPickerCard{640, 540};
constexpr float kRowHeight = 46;
constexpr Color kChoice{0.25f, 0.3f, 0.55f, 1};
constexpr Color kChosen{0.16f, 0.62f, 0.42f, 1};

// Minutes and seconds, rounded down: 75.9 gives "1:15". A negative time reads "0:00", and minutes
// run on past the hour, so 3600 gives "60:00".
std::string Clock(double seconds) {
  const int whole = static_cast<int>(std::max(0.0, std::floor(seconds)));
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
  return text;
}

// Null when the button has no child called "Caption" or that child carries no Text, so the result
// has to be tested before use.
Text* CaptionOf(Button* button) {
  Transform* caption = button->gameObject()->transform().Find("Caption");
  return caption ? caption->gameObject()->GetComponent<Text>() : nullptr;
}

void Fill(Button* button, Color color) {
  if (button && button->targetGraphic) button->targetGraphic->color = color;
}

}  // namespace

// Builds the whole card once and leaves it hidden; the song's name, the slider's range and the bar
// line get their content in Open. The callbacks hold the bare picker pointer, which works because
// the picker sits on the panel that is the ancestor of all these controls.
PracticePicker* PracticePicker::Build(World& w, Transform* canvas) {
  GameObject* panel = UiStretch(w, canvas, "PracticePicker");
  Dim(w, &panel->transform());
  auto* picker = panel->AddComponent<PracticePicker>();
  picker->card = FittedCard(w, &panel->transform(), kPickerCard);
  Transform* c = &picker->card->transform();
  const float top = kPickerCard.y / 2;
  Label(w, c, "Title", "PRACTICE", kCenter, {0, top - 44}, {560, 50}, 40, C::Ink, true);
  picker->songName = Label(w, c, "SongName", "", kCenter, {0, top - 84}, {580, 30}, 22, C::Cyan, true);
  picker->songName->horizontalOverflow = TextOverflow::Ellipsis;

  // The song's progress bar: the start's bar on it, dragged or stepped.
  Label(w, c, "StartLabel", "START", kCenter, {0, top - 122}, {200, 24}, 17, C::Dim, true);
  GameObject* track = UiNode(w, c, "StartBar", kCenter, {0, top - 156}, {kPickerCard.x - 2 * kCardPadding - 40, 30});
  AddImage(*track, kHudPill, {1, 1, 1, 0.14f}, true);
  auto* slider = track->AddComponent<Slider>();
  GameObject* fillArea = UiStretch(w, &track->transform(), "Fill Area");
  GameObject* fill = UiNode(w, &fillArea->transform(), "Fill", kCenter, {0, 0}, {0, 0});
  AddImage(*fill, kHudPill, C::Pink);
  GameObject* handleArea = UiStretch(w, &track->transform(), "Handle Slide Area");
  GameObject* handle = UiNode(w, &handleArea->transform(), "Handle", kCenter, {0, 0}, {36, 36});
  AddImage(*handle, kHudDisc, C::Ink, true);
  slider->fillRect = fill->GetComponent<RectTransform>();
  slider->handleRect = handle->GetComponent<RectTransform>();
  slider->wholeNumbers = true;
  // A drag takes the same path as the step buttons. SetBar ends in Show, which writes the slider
  // back without notifying, so this callback isn't set off again by its own change.
  slider->onValueChanged.Add([picker](float value) { picker->SetBar(static_cast<int>(std::lround(value))); });
  picker->barSlider = slider;
  picker->where = Label(w, c, "Where", "", kCenter, {0, top - 196}, {580, 28}, 20, C::Ink);
  picker->where->horizontalOverflow = TextOverflow::Ellipsis;

  const float stepY = top - 244;
  const std::vector<ButtonSlot> steps = ButtonRow(kPickerCard, 4, stepY, kRowHeight);
  const char* stepNames[4] = {"< SECTION", "< BAR", "BAR >", "SECTION >"};
  const std::function<void()> stepActions[4] = {[picker] { picker->StepSection(-1); }, [picker] { picker->StepBar(-1); },
                                                [picker] { picker->StepBar(1); }, [picker] { picker->StepSection(1); }};
  // Names, actions and slots are matched by index, so their order must change together.
  for (int i = 0; i < 4; ++i) {
    Button* b = PillButton(w, c, std::string("Step") + std::to_string(i), stepNames[i], kCenter, steps[i].centre,
                           steps[i].size, kChoice);
    b->onClick.Add(stepActions[i]);
  }

  const float speedY = stepY - 80;
  Label(w, c, "SpeedLabel", "SPEED", kCenter, {0, speedY + 36}, {200, 22}, 16, C::Dim, true);
  const std::vector<ButtonSlot> speeds = ButtonRow(kPickerCard, static_cast<int>(std::size(kPracticeSpeeds)), speedY, kRowHeight);
  for (size_t i = 0; i < std::size(kPracticeSpeeds); ++i) {
    const int percent = kPracticeSpeeds[i];
    Button* b = PillButton(w, c, "Speed" + std::to_string(percent), std::to_string(percent) + " %", kCenter,
                           speeds[i].centre, speeds[i].size, kChoice);
    b->onClick.Add([picker, percent] { picker->SetSpeed(percent); });
    // Pushed in the order of kPracticeSpeeds, since Show finds each button's percentage by its
    // index.
    picker->speedButtons.push_back(b);
  }

  const ButtonSlot loop = ButtonRow(kPickerCard, 1, speedY - 66, kRowHeight)[0];
  // The one-slot row gives only the centre and the height; the width is fixed at 280.
  picker->loopButton = PillButton(w, c, "LoopButton", "LOOP OFF", kCenter, loop.centre, {280, loop.size.y}, kChoice);
  picker->loopButton->onClick.Add([picker] { picker->ToggleLoop(); });

  const std::vector<ButtonSlot> row = ButtonRow(kPickerCard, 2, BottomRowY(kPickerCard));
  picker->startButton = PillButton(w, c, "StartButton", "START", kCenter, row[0].centre, row[0].size, C::Green, kHudPlay);
  picker->startButton->onClick.Add([picker] { picker->StartPractice(); });
  picker->cancelButton = PillButton(w, c, "CancelButton", "CANCEL", kCenter, row[1].centre, row[1].size, C::Pink);
  picker->cancelButton->onClick.Add([picker] { picker->Close(); });
  panel->SetActive(false);
  return picker;
}

// Reads and checks the song before touching any state, so on an error the picker keeps its former
// song and stays as it was. The bar and the loop start afresh at each opening, while the chosen
// speed is carried over.
Status PracticePicker::Open(const SongEntry& song) {
  auto read = ReadPracticeSong(song);
  if (!read) return read.error();
  // Needs at least one bar that starts before the goal; SetBar, Show and Chosen rely on it when
  // they index the bars.
  if (read->bars.empty() || read->bars.front() >= read->goalSeconds) return MakeError("the song " + song.key + " is too short to practise");
  song_ = std::move(*read);
  songName->text = song.displayName;
  bar_ = 0;
  loop_ = false;
  barSlider->minValue = 0;
  // With a single usable bar LastBar is 0, and the range is still kept one wide. Dragging to 1
  // then does no harm: SetBar clamps it to 0 and Show moves the handle back.
  barSlider->maxValue = static_cast<float>(std::max(1, LastBar()));
  gameObject()->SetActive(true);
  openedFrame_ = Time::frameCount();
  Show();
  return {};
}

void PracticePicker::Close() {
  closedFrame_ = Time::frameCount();
  gameObject()->SetActive(false);
}

bool PracticePicker::showing() const { return gameObject()->activeSelf(); }

// Still true for the rest of the frame in which the picker closed, so a caller that asks can tell
// that this frame's Escape or Return was already used here.
bool PracticePicker::HoldsKeys() const { return showing() || closedFrame_ == Time::frameCount(); }

// The last bar that starts before the goal: with bars at 0, 2, 4 and 6 and the goal at 5 it is
// index 2. Gives 0 when there are no bars.
int PracticePicker::LastBar() const {
  int last = 0;
  for (size_t i = 0; i < song_.bars.size(); ++i)
    if (song_.bars[i] < song_.goalSeconds) last = static_cast<int>(i);
  return last;
}

// The last section that starts at or before the bar, with a tiny tolerance so that a bar right on
// a boundary counts to the new section despite rounding. Gives 0 when none matches, even with no
// sections, so callers check for an empty list first.
int PracticePicker::SectionOf(int bar) const {
  const double at = bar >= 0 && bar < static_cast<int>(song_.bars.size()) ? song_.bars[static_cast<size_t>(bar)] : 0.0;
  int found = 0;
  for (size_t i = 0; i < song_.sections.size(); ++i)
    if (song_.sections[i].from <= at + 1e-9) found = static_cast<int>(i);
  return found;
}

// After Open, bar_ changes only here, and the clamp keeps it a valid index from 0 to LastBar.
// Callers may therefore pass values off either end.
void PracticePicker::SetBar(int index) {
  bar_ = std::clamp(index, 0, LastBar());
  Show();
}

void PracticePicker::StepBar(int bars) { SetBar(bar_ + bars); }

// With sections at 0, 10 and 20 seconds, a step back from a bar at 14 gives target 1 - 1 + 1 = 1,
// the start at 10; a second step back, now from 10 itself, gives 0.
void PracticePicker::StepSection(int sections) {
  if (song_.sections.empty()) return;
  const int section = SectionOf(bar_);
  const double sectionStart = song_.sections[static_cast<size_t>(section)].from;
  // Back from inside a section goes to its start first; then to the one before.
  int target = section + sections;
  if (sections < 0 && song_.bars[static_cast<size_t>(bar_)] > sectionStart + 1e-9) target = section + sections + 1;
  target = std::clamp(target, 0, static_cast<int>(song_.sections.size()) - 1);
  // One is taken off because BarAt's result is used as a count from 1, while SetBar takes an index
  // from 0.
  SetBar(BarAt(song_.bars, song_.sections[static_cast<size_t>(target)].from) - 1);
}

void PracticePicker::SetSpeed(int percent) {
  // A percentage outside the offered speeds is ignored and the former choice stays.
  if (!IsPracticeSpeed(percent)) return;
  speed_ = percent;
  Show();
}

void PracticePicker::ToggleLoop() {
  loop_ = !loop_;
  Show();
}

// Fills in only the start, the speed and the loop flag; the stretch's end and the number of passes
// keep the defaults of PracticeSettings.
PracticeSettings PracticePicker::Chosen() const {
  PracticeSettings chosen;
  chosen.from = song_.bars.empty() ? 0.0 : song_.bars[static_cast<size_t>(bar_)];
  chosen.speed = speed_;
  chosen.loop = loop_;  // the section it starts in; the player stops it
  return chosen;
}

void PracticePicker::StartPractice() {
  // A click and the Return key in one frame start the practice once: the first closes the panel
  // and the second stops here.
  if (!showing()) return;
  const PracticeSettings chosen = Chosen();
  Close();
  // Called last, with the panel already hidden and the choices taken beforehand.
  if (onStart) onStart(chosen);
}

// Redraws everything that depends on the bar, speed and loop from the stored state; each setter
// ends here, so the controls can't drift apart.
void PracticePicker::Show() {
  barSlider->SetValueWithoutNotify(static_cast<float>(bar_));
  const double at = song_.bars.empty() ? 0.0 : song_.bars[static_cast<size_t>(bar_)];
  std::string line = "Bar " + std::to_string(bar_ + 1) + " at " + Clock(at) + " of " + Clock(song_.goalSeconds);
  if (!song_.sections.empty()) {
    const PracticeSection& section = song_.sections[static_cast<size_t>(SectionOf(bar_))];
    line += "  ·  " + section.name;
    // A section may reach past the goal, so the shown end is cut there: an end at 200 with the
    // goal at 190 reads "3:10".
    if (loop_) line += "  ·  loops to " + Clock(std::min(section.to, song_.goalSeconds));
  }
  where->text = line;
  for (size_t i = 0; i < speedButtons.size(); ++i) Fill(speedButtons[i], kPracticeSpeeds[i] == speed_ ? kChosen : kChoice);
  if (Text* caption = CaptionOf(loopButton)) caption->text = loop_ ? "LOOP ON" : "LOOP OFF";
  Fill(loopButton, loop_ ? kChosen : kChoice);
}

void PracticePicker::Update() {
  // The key that opened it is not one of its own.
  if (Time::frameCount() == openedFrame_) return;
  // At most one key acts per frame, and Escape wins over the rest.
  if (Input::GetKeyDown(KeyCode::Escape)) Close();
  else if (Input::GetKeyDown(KeyCode::Return)) StartPractice();
  else if (Input::GetKeyDown(KeyCode::Left)) StepBar(-1);
  else if (Input::GetKeyDown(KeyCode::Right)) StepBar(1);
  else if (Input::GetKeyDown(KeyCode::Up)) StepSection(-1);
  else if (Input::GetKeyDown(KeyCode::Down)) StepSection(1);
}

}  // namespace glyph
