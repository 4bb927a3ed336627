// settings_controller.cpp: the panel's behaviour and its layout.
#include "game/shell/settings_controller.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/audio.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/core/player_options.h"
#include "game/display/card_layout.h"
#include "game/display/ui_kit.h"
#include "game/pictures/hud_sprites.h"
#include "game/progress/player_data.h"
#include "game/shell/calibration.h"
#include "game/shell/scene_navigator.h"

namespace glyph {

// Runs the settings panel and builds its widgets. BuildSettingsPanel creates the widget tree,
// hands the pointers to the controller and hooks the buttons to its methods. The panel then stays
// hidden until OpenSettingsPanel copies the stored values into the widgets and shows it. Presses
// on the toggle and offset buttons write to a store at once and redraw from it, while the volume
// slider is heard through Update and stored by CloseSettings. isOpen_ gates that live volume, so
// showing the panel object directly would leave the slider silent.
void SettingsController::OpenSettingsPanel() {
  ManageVibrationButton();
  GetAudioValues();
  ShowOptions();
  if (SettingsPannel) SettingsPannel->SetActive(true);
  isOpen_ = true;
}

// The slider's position is stored here and nowhere else in the controller, so a drag costs one
// save when the panel closes rather than one per frame.
void SettingsController::CloseSettings() {
  ApllyVolumeChanges();
  if (SettingsPannel) SettingsPannel->SetActive(false);
  isOpen_ = false;
}

// PlayerData does the flip and the button is repainted from what it then reports. Without a
// PlayerData nothing changes and the button keeps showing "on".
void SettingsController::ToggleVibration() {
  if (PlayerData::Instance) PlayerData::Instance->ToggleVibrations();
  ManageVibrationButton();
}

// A missing PlayerData counts as vibration on, because "off" needs both the instance and its flag.
void SettingsController::ManageVibrationButton() {
  const bool off = PlayerData::Instance && PlayerData::Instance->VibrationsOff();
  if (VibrationButton && VibrationButton->targetGraphic) VibrationButton->targetGraphic->color = off ? UnSelectedColor : NormalColor;
  if (vibrationText) vibrationText->text = off ? "VIBRATION OFF" : "VIBRATION ON";
}

// Needed on each opening: Update plays the slider's position from then on and CloseSettings stores
// it, so a stale slider would overwrite the saved volume.
void SettingsController::GetAudioValues() {
  if (VolumeSlider && PlayerData::Instance) VolumeSlider->SetValueWithoutNotify(PlayerData::Instance->AudioVolume());
}

void SettingsController::ApllyVolumeChanges() {
  if (VolumeSlider && PlayerData::Instance) PlayerData::Instance->SaveAudioVolume(VolumeSlider->value());
}

// Adds the step to the stored offset, so 20 with a step of -10 becomes 10. The label is redrawn
// from the store, not from the sum, and so shows what was really kept.
void SettingsController::NudgeOffset(int ms) {
  SetAudioOffsetMs(AudioOffsetMs() + ms);
  ShowOptions();
}

void SettingsController::ToggleColourBlind() {
  SetColourBlindCues(!ColourBlindCues());
  ShowOptions();
}

void SettingsController::ToggleAssist() {
  SetAssistHints(!AssistHints());
  ShowOptions();
}

// One redraw serves the opening and every option change, so text, tint and store can't drift
// apart.
void SettingsController::ShowOptions() {
  if (offsetText) {
    char line[48];
    // The plus flag forces a sign, which tells the two directions apart: 10 gives "+10 ms", -10
    // gives "-10 ms" and 0 gives "+0 ms".
    std::snprintf(line, sizeof line, "%+d ms", AudioOffsetMs());
    offsetText->text = line;
  }
  const bool safe = ColourBlindCues();
  if (colourBlindText) colourBlindText->text = safe ? "COLOUR-BLIND CUES ON" : "COLOUR-BLIND CUES OFF";
  if (colourBlindButton && colourBlindButton->targetGraphic) colourBlindButton->targetGraphic->color = safe ? NormalColor : UnSelectedColor;
  const bool assist = AssistHints();
  if (assistText) assistText->text = assist ? "DOT ASSIST ON" : "DOT ASSIST OFF";
  if (assistButton && assistButton->targetGraphic) assistButton->targetGraphic->color = assist ? NormalColor : UnSelectedColor;
}

void SettingsController::Update() {
  // While the panel is open the player hears the slider as it moves; nothing is saved yet.
  if (!isOpen_ || !VolumeSlider) return;
  AudioListener::SetVolume(VolumeSlider->value());
  // Rounded to the nearest percent rather than cut off: 0.726 shows as 73%.
  if (volumeText) volumeText->text = std::to_string(static_cast<int>(std::lround(VolumeSlider->value() * 100))) + "%";
}

namespace {

using C = HudColors;
constexpr Vec2 kCenter{0.5f, 0.5f};

// The root image is the track; the fill and the handle each sit in a stretched area of their own,
// and their rects are handed to the slider.
Slider* BuildSlider(World& w, Transform* parent, Vec2 pos) {
  GameObject* o = UiNode(w, parent, "VolumeSlider", kCenter, pos, {420, 34});
  AddImage(*o, kHudPill, {1, 1, 1, 0.14f}, true);
  auto* slider = o->AddComponent<Slider>();
  GameObject* fillArea = UiStretch(w, &o->transform(), "Fill Area");
  GameObject* fill = UiNode(w, &fillArea->transform(), "Fill", kCenter, {0, 0}, {0, 0});
  AddImage(*fill, kHudPill, C::Cyan);
  GameObject* handleArea = UiStretch(w, &o->transform(), "Handle Slide Area");
  GameObject* handle = UiNode(w, &handleArea->transform(), "Handle", kCenter, {0, 0}, {40, 40});
  AddImage(*handle, kHudDisc, C::Ink, true);
  slider->fillRect = fill->GetComponent<RectTransform>();
  slider->handleRect = handle->GetComponent<RectTransform>();
  // The range 0 to 1 is what Update relies on when it multiplies by 100 for the percentage.
  slider->minValue = 0;
  slider->maxValue = 1;
  return slider;
}

// Relies on a child named "Caption" that holds the Text, so use it on buttons made by PillButton.
Text* CaptionOf(Button* button) {
  return button->gameObject()->transform().Find("Caption")->gameObject()->GetComponent<Text>();
}

}  // namespace

SettingsController* BuildSettingsPanel(World& w, Transform* canvas, bool calibrate) {
  GameObject* panel = UiStretch(w, canvas, "SettingsPanel");
  AddImage(*panel, kHudFlat, {0.01f, 0.01f, 0.05f, 0.72f}, true);  // catches the clicks behind it
  // The rows from the card's top edge down, each a step below the one before; CLOSE stands on the
  // bottom edge. Without CALIBRATE its row goes and the card is that much shorter.
  constexpr float kTitleDrop = 52, kVolumeStep = 70, kValueStep = 38, kVibrationStep = 62, kOffsetStep = 76,
                  kCalibrateStep = 62, kColourStep = 66, kAssistStep = 64, kNoteStep = 40, kNoteHalf = 12,
                  kCloseGap = 16, kCloseHeight = 56;
  const float rows = kTitleDrop + kVolumeStep + kValueStep + kVibrationStep + kOffsetStep +
                     (calibrate ? kCalibrateStep : 0) + kColourStep + kAssistStep + kNoteStep + kNoteHalf;
  const Vec2 size{640, rows + kCloseGap + kCardPadding + kCloseHeight};
  float y = size.y / 2 - kTitleDrop;
  auto next = [&y](float step) { return y -= step; };

  GameObject* card = FittedCard(w, &panel->transform(), size);
  Transform* c = &card->transform();
  auto* settings = panel->AddComponent<SettingsController>();
  settings->SettingsPannel = panel;
  Label(w, c, "Title", "SETTINGS", kCenter, {0, y}, {560, 56}, 44, C::Ink, true);

  next(kVolumeStep);
  Label(w, c, "VolumeLabel", "Volume", kCenter, {-230, y}, {160, 34}, 24, C::Dim, true, TextAnchor::MiddleLeft);
  settings->VolumeSlider = BuildSlider(w, c, {40, y});
  settings->volumeText = Label(w, c, "VolumeValue", "", kCenter, {0, next(kValueStep)}, {200, 28}, 20, C::Dim);

  settings->VibrationButton = PillButton(w, c, "VibrationButton", "VIBRATION ON", kCenter, {0, next(kVibrationStep)},
                                         {360, 58}, settings->NormalColor);
  settings->vibrationText = CaptionOf(settings->VibrationButton);
  settings->VibrationButton->onClick.Add([settings] { settings->ToggleVibration(); });

  next(kOffsetStep);
  Label(w, c, "OffsetLabel", "Audio offset", kCenter, {-170, y}, {260, 34}, 24, C::Dim, true, TextAnchor::MiddleLeft);
  Button* less = PillButton(w, c, "OffsetLess", "-", kCenter, {40, y}, {56, 46}, {0.25f, 0.3f, 0.55f, 1});
  settings->offsetText = Label(w, c, "OffsetValue", "", kCenter, {130, y}, {120, 34}, 24, C::Ink, true);
  Button* more = PillButton(w, c, "OffsetMore", "+", kCenter, {220, y}, {56, 46}, {0.25f, 0.3f, 0.55f, 1});
  less->onClick.Add([settings] { settings->NudgeOffset(-10); });
  more->onClick.Add([settings] { settings->NudgeOffset(10); });
  if (calibrate) {
    Button* calibrateButton = PillButton(w, c, "CalibrateButton", "CALIBRATE", kCenter, {0, next(kCalibrateStep)},
                                         {260, 50}, {0.25f, 0.3f, 0.55f, 1});
    // Leaving for the calibration closes the panel as CLOSE does: the volume heard is the one kept.
    calibrateButton->onClick.Add([settings] {
      settings->CloseSettings();
      TravelTo(kCalibrationScene);
    });
  }

  settings->colourBlindButton = PillButton(w, c, "ColourBlindButton", "COLOUR-BLIND CUES OFF", kCenter,
                                           {0, next(kColourStep)}, {420, 54}, settings->UnSelectedColor);
  settings->colourBlindText = CaptionOf(settings->colourBlindButton);
  settings->colourBlindButton->onClick.Add([settings] { settings->ToggleColourBlind(); });

  // The assist, with what it costs said beside it.
  settings->assistButton = PillButton(w, c, "AssistButton", "DOT ASSIST OFF", kCenter, {0, next(kAssistStep)},
                                      {420, 54}, settings->UnSelectedColor);
  settings->assistText = CaptionOf(settings->assistButton);
  settings->assistButton->onClick.Add([settings] { settings->ToggleAssist(); });
  Label(w, c, "AssistNote", "The next gate's pattern on the dots; no pattern-mode unlock", kCenter, {0, next(kNoteStep)},
        {600, 24}, 16, C::Dim);

  const ButtonSlot close = ButtonRow(size, 1, BottomRowY(size, 0, kCloseHeight), kCloseHeight)[0];
  Button* closeButton = PillButton(w, c, "CloseButton", "CLOSE", kCenter, close.centre, {220, close.size.y}, C::Cyan);
  closeButton->onClick.Add([settings] { settings->CloseSettings(); });
  panel->SetActive(false);
  return settings;
}

}  // namespace glyph
