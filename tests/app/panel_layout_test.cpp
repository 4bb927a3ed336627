// The panels (pause, the revive offer, the final game-over panel, the result, the settings and
// the shape chart both from the song list and from the pause, the practice's picker and result) at four window shapes: every button
// stands inside its card, and no text is drawn over another text or over a button it is not the
// caption of. Each panel's picture is saved beside the test's other output.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/background_queue.h"
#include "engine/input.h"
#include "engine/text_metrics.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/app/run_dresser.h"
#include "game/app/run_shortcuts.h"
#include "game/display/card_layout.h"
#include "game/display/display_player_rank.h"
#include "game/run/game_controller.h"
#include "game/core/pause_controller.h"
#include "game/display/revive_countdown.h"
#include "game/display/shape_chart.h"
#include "game/core/practice.h"
#include "game/practice/practice_picker.h"
#include "game/practice/practice_result.h"
#include "game/display/watch_buttons.h"
#include "game/core/replay_offer.h"
#include "game/level/song_table.h"
#include "game/selection/selection_controls.h"
#include "game/selection/selection_scene.h"
#include "game/selection/song_preview.h"
#include "game/shell/scene_names.h"
#include "game/shell/settings_controller.h"
#include "tests/app/app_fixture.h"

namespace glyph {
namespace {

struct Shape {
  const char* name;
  Vec2 screen;
  float css = 0;  // a phone's CSS pixels per screen pixel: its buttons must take a finger (44 CSS px)
};
const Shape kShapes[] = {{"16x9", {1280, 720}},  {"16x10", {1152, 720}}, {"4x3", {960, 720}}, {"21x9", {1680, 720}},
                         {"9x19", {720, 1558}, 390.0f / 720}};

bool Inside(const Rect& inner, const Rect& outer) {
  const float e = 0.5f;
  return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.w <= outer.x + outer.w + e &&
         inner.y + inner.h <= outer.y + outer.h + e;
}
bool Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 1 && h > 1;
}

// Where a text's letters are drawn on screen: its measured width and line height placed in its
// rectangle by its alignment (`scale`: screen pixels per canvas unit on the card).
Rect DrawnBox(const Text& text, float scale) {
  const Rect r = text.GetComponent<RectTransform>()->ScreenRect();
  int lines = 1;
  float widest = 0;
  size_t start = 0;
  while (true) {
    const size_t end = text.text.find('\n', start);
    widest = std::max(widest, TextWidth(std::string_view(text.text).substr(start, end - start), text.fontSize, text.bold));
    if (end == std::string::npos) break;
    ++lines;
    start = end + 1;
  }
  const float w = widest * scale, h = TextLineHeight(text.fontSize) * static_cast<float>(lines) * scale;
  const int column = static_cast<int>(text.alignment) % 3, row = static_cast<int>(text.alignment) / 3;
  const float x = column == 0 ? r.x : column == 1 ? r.x + (r.w - w) / 2 : r.x + r.w - w;
  const float y = row == 0 ? r.y : row == 1 ? r.y + (r.h - h) / 2 : r.y + r.h - h;
  return {x, y, w, h};
}

bool Under(const GameObject* o, const GameObject* ancestor) {
  for (const Transform* t = &o->transform(); t; t = t->parent())
    if (t->gameObject() == ancestor) return true;
  return false;
}

class PanelLayoutTest : public test::AppTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void Open() {
    OpenScene("Level1", LEVEL_OBSTACLES::PANEL, GetParam().screen);
    parts = RunSceneParts::Instance;
    ASSERT_NE(parts, nullptr);
    run = parts->hud.controller;
  }
  // The song list, its previews made quiet and short beforehand (no song is rendered for them).
  SelectionControls* OpenSongList() {
    for (const SongEntry& song : SongTable()) {
      const std::string name = PreviewClipName(song.key);
      if (!AudioClip::Find(name))
        AudioClip::Register(name, AudioClip::FromSamples(name, 44100, 2, std::vector<float>(8820, 0.1f)));
    }
    OpenScene(std::string(kSelectionScene), LEVEL_OBSTACLES::PANEL, GetParam().screen);
    return world->FindObjectOfType<SelectionControls>();
  }
  void TearDown() override {
    BackgroundQueue::Get().Drain();
    test::AppTest::TearDown();
  }
  // The gap, in canvas units, between the settings row above COLOUR-BLIND CUES and that button:
  // a row step, never an empty row.
  float GapAboveColourBlind(const SettingsController& settings, const char* rowAbove) {
    Transform* card = settings.SettingsPannel->transform().Find("Card");
    const Rect above = card->Find(rowAbove)->gameObject()->GetComponent<RectTransform>()->ScreenRect();
    const Rect colour = settings.colourBlindButton->GetComponent<RectTransform>()->ScreenRect();
    const float scale = card->gameObject()->GetComponent<RectTransform>()->ScreenRect().w /
                        card->gameObject()->GetComponent<FitToCanvas>()->size.x;
    return (colour.y - (above.y + above.h)) / scale;  // screen y grows downwards
  }
  void Press(KeyCode key) {
    Input::QueueKeyDown(key);
    world->Step();
    Input::QueueKeyUp(key);
    world->Step();
  }
  // The panel's card holds its buttons, and its texts stand clear of each other and of the buttons.
  void CheckPanel(const std::string& panelName, GameObject* panel) {
    SCOPED_TRACE(panelName + " at " + GetParam().name);
    world->Step();
    const std::filesystem::path dir = std::filesystem::path(GLYPH_TEST_SONG_CACHE).parent_path() / "panel-layouts";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(world->SaveScreenshot(dir / (panelName + "-" + GetParam().name + ".png")));
    FitToCanvas* fit = nullptr;
    for (FitToCanvas* f : world->FindObjectsOfType<FitToCanvas>())
      if (f->isActiveAndEnabled() && Under(f->gameObject(), panel)) fit = f;
    ASSERT_NE(fit, nullptr) << "no fitted card on the panel";
    const Rect card = fit->GetComponent<RectTransform>()->ScreenRect();
    const Vec2 screen = GetParam().screen;
    EXPECT_TRUE(Inside(card, {0, 0, screen.x, screen.y})) << "the card leaves the window";
    const float scale = card.w / fit->size.x;
    std::vector<Button*> buttons;
    for (Button* b : world->FindObjectsOfType<Button>())
      if (b->isActiveAndEnabled() && Under(b->gameObject(), panel)) buttons.push_back(b);
    ASSERT_FALSE(buttons.empty());
    for (Button* b : buttons) {
      const Rect r = b->GetComponent<RectTransform>()->ScreenRect();
      EXPECT_TRUE(Inside(r, card)) << b->gameObject()->name << " leaves its card";
      if (GetParam().css > 0) {
        EXPECT_GE(std::min(r.w, r.h) * GetParam().css, 44) << b->gameObject()->name << " is too small for a finger";
      }
      for (Button* other : buttons) {
        if (other != b) {
          EXPECT_FALSE(Overlap(r, other->GetComponent<RectTransform>()->ScreenRect())) << b->gameObject()->name;
        }
      }
    }
    // The key hints' line at the bottom of the window stays clear of the card.
    if (GameObject* hint = world->Find("KeyHint"); hint && hint->activeInHierarchy()) {
      EXPECT_FALSE(Overlap(hint->GetComponent<RectTransform>()->ScreenRect(), card)) << "the key hints over the card";
    }
    std::vector<std::pair<Text*, Rect>> texts;
    for (Text* t : world->FindObjectsOfType<Text>())
      if (t->isActiveAndEnabled() && !t->text.empty() && t->color.a > 0.05f && Under(t->gameObject(), fit->gameObject()))
        texts.push_back({t, DrawnBox(*t, scale)});
    for (size_t i = 0; i < texts.size(); ++i) {
      const std::string name = texts[i].first->gameObject()->name + " \"" + texts[i].first->text + "\"";
      EXPECT_TRUE(Inside(texts[i].second, card)) << name << " leaves its card";
      for (size_t j = i + 1; j < texts.size(); ++j)
        EXPECT_FALSE(Overlap(texts[i].second, texts[j].second)) << name << " over \"" << texts[j].first->text << "\"";
      for (Button* b : buttons) {
        if (!Under(texts[i].first->gameObject(), b->gameObject())) {
          EXPECT_FALSE(Overlap(texts[i].second, b->GetComponent<RectTransform>()->ScreenRect()))
              << name << " over " << b->gameObject()->name;
        }
      }
    }
  }
  RunSceneParts* parts = nullptr;
  GameController* run = nullptr;
};

TEST_P(PanelLayoutTest, PausedBeforeTheStartAndWhileRunning) {
  Open();
  parts->hud.pause->PauseGame();  // paused before the first tap, over the start prompt
  CheckPanel("pause-before-start", parts->hud.pause->PausePanel);
  parts->hud.pause->PauseGame();
  Press(KeyCode::Space);
  world->RunFor(1);
  Press(KeyCode::P);
  ASSERT_TRUE(parts->hud.pause->IS_PAUSED());
  CheckPanel("pause", parts->hud.pause->PausePanel);
}

TEST_P(PanelLayoutTest, TheReviveOfferAndTheFinalGameOverPanel) {
  Open();
  Press(KeyCode::Space);
  ASSERT_TRUE(world->RunUntil([this] { return run->IS_GAME_OVER(); }, 60));
  world->RunFor(0.5);
  CheckPanel("revive-offer", run->GameOverPanel);
  auto* shortcuts = world->FindObjectOfType<RunShortcuts>();
  ASSERT_TRUE(world->RunUntil([shortcuts] { return shortcuts->AtEndScreen(); }, 10));
  world->RunFor(0.6);
  CheckPanel("game-over", run->GameOverPanel);
}

TEST_P(PanelLayoutTest, TheResultWithItsUnlockNote) {
  Open();
  Press(KeyCode::Space);
  world->RunFor(1);
  run->ClearGame();
  world->RunFor(3);  // the stars are in
  parts->hud.result->ModeUnlockedPanel->SetActive(true);  // the fullest card: a first perfect clear
  CheckPanel("result", run->GameClearPanel);
}

TEST_P(PanelLayoutTest, TheResultWithItsWatchButtons) {
  // A song and mode with a last and a best run kept: both WATCH buttons, under the fullest card.
  ReplayOffer::has = [](const std::string&, LEVEL_OBSTACLES, KeptRun) { return true; };
  Open();
  Press(KeyCode::Space);
  world->RunFor(1);
  run->ClearGame();
  world->RunFor(3);
  parts->hud.result->ModeUnlockedPanel->SetActive(true);
  ASSERT_NE(parts->hud.watch, nullptr);
  EXPECT_TRUE(parts->hud.watch->last->gameObject()->activeInHierarchy());
  EXPECT_TRUE(parts->hud.watch->best->gameObject()->activeInHierarchy());
  CheckPanel("result-watch", run->GameClearPanel);
  ReplayOffer::has = nullptr;
}

TEST_P(PanelLayoutTest, TheSettingsAndTheShapeChartFromThePause) {
  if (GetParam().css > 0) GTEST_SKIP() << "the settings and the chart are not yet laid out for a finger";
  Open();
  Press(KeyCode::Space);
  world->RunFor(1);
  Press(KeyCode::P);
  ASSERT_TRUE(parts->hud.pause->IS_PAUSED());
  ASSERT_NE(parts->hud.settings, nullptr);
  parts->hud.settings->OpenSettingsPanel();
  CheckPanel("settings-pause", parts->hud.settings->SettingsPannel);
  // No CALIBRATE here, and no empty row where it stands on the song list's panel.
  EXPECT_EQ(parts->hud.settings->SettingsPannel->transform().Find("Card")->Find("CalibrateButton"), nullptr);
  EXPECT_LT(GapAboveColourBlind(*parts->hud.settings, "OffsetLess"), kButtonGap);
  parts->hud.settings->CloseSettings();
  ASSERT_NE(parts->hud.chart, nullptr);
  parts->hud.chart->Open();
  CheckPanel("chart-pause", parts->hud.chart->panel);
}

TEST_P(PanelLayoutTest, TheSettingsAndTheShapeChartFromTheSongList) {
  if (GetParam().css > 0) GTEST_SKIP() << "the settings and the chart are not yet laid out for a finger";
  SelectionControls* controls = OpenSongList();
  ASSERT_NE(controls, nullptr);
  world->RunFor(0.5);
  controls->settings->OpenSettingsPanel();
  CheckPanel("settings-list", controls->settings->SettingsPannel);
  EXPECT_LT(GapAboveColourBlind(*controls->settings, "CalibrateButton"), kButtonGap);
  controls->settings->CloseSettings();
  controls->chart->Open();
  CheckPanel("chart-list", controls->chart->panel);
}

TEST_P(PanelLayoutTest, ThePracticePickerFromTheSongList) {
  if (GetParam().css > 0) GTEST_SKIP() << "the practice picker is not yet laid out for a finger";
  SelectionControls* controls = OpenSongList();
  ASSERT_NE(controls, nullptr);
  world->RunFor(0.5);
  ASSERT_TRUE(controls->picker->Open(*FindSongByKey("Level01")));
  controls->picker->ToggleLoop();  // the longest line: where, its section and where the loop ends
  controls->picker->StepSection(2);
  CheckPanel("practice-picker", controls->picker->gameObject());
}

TEST_P(PanelLayoutTest, ThePracticeResultOfALoop) {
  ActivePractice() = PracticeSettings{30, 75, 50.0, true, 0};
  Open();
  PracticeResult* result = world->FindObjectOfType<PracticeResult>(true);
  ASSERT_NE(result, nullptr);
  std::vector<PracticePass> passes;
  for (int i = 0; i < 9; ++i) passes.push_back({12, i % 3 == 0 ? 2 : 0});  // more passes than the card lists
  result->Show(*ActivePractice(), passes, "Divevidav");
  CheckPanel("practice-result", result->gameObject());
  ActivePractice().reset();
}

INSTANTIATE_TEST_SUITE_P(Shapes, PanelLayoutTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string("s") + std::string(info.param.name).replace(std::string(info.param.name).find('x'), 1, "_"); });

}  // namespace
}  // namespace glyph
