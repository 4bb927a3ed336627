// Settings and sound: the panel shows the saved volume and the vibration state by colour, the
// volume is heard live and saved on close (not before), vibration toggles and saves each time,
// the prefs-store options; the sound manager plays by name and says which name it lacks.
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/core/player_options.h"
#include "game/progress/player_data.h"
#include "game/progress/save_codec.h"
#include "game/shell/audio_manager.h"
#include "game/shell/level_select_sound_player.h"
#include "game/shell/persistent_components.h"
#include "game/shell/settings_controller.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreatePersistentComponents(*world);
    GameObject* canvas = world->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    settings = BuildSettingsPanel(*world, &canvas->transform(), true);
    world->Step();
  }
  SaveData OnDisk() {
    auto loaded = LoadSaveFile(PlayerData::Instance->savePath);
    EXPECT_TRUE(loaded) << loaded.message();
    return loaded ? *loaded : SaveData{};
  }
  Color ButtonColor() const { return settings->VibrationButton->targetGraphic->color; }
  test::HeadlessWorld world;
  SettingsController* settings = nullptr;
};

TEST_F(SettingsTest, OpeningShowsTheSavedVolumeAndTheVibrationState) {
  PlayerData::Instance->SaveAudioVolume(0.35f);
  PlayerData::Instance->ToggleVibrations();  // off
  settings->OpenSettingsPanel();
  EXPECT_TRUE(settings->SettingsPannel->activeSelf());
  EXPECT_FLOAT_EQ(settings->VolumeSlider->value(), 0.35f);
  EXPECT_EQ(ButtonColor(), settings->UnSelectedColor);
  // Twice more: back where it was, the file written each time.
  settings->ToggleVibration();
  EXPECT_EQ(ButtonColor(), settings->NormalColor);
  EXPECT_FALSE(OnDisk().vibrationsOff);
  settings->ToggleVibration();
  EXPECT_EQ(ButtonColor(), settings->UnSelectedColor);
  EXPECT_TRUE(OnDisk().vibrationsOff);
}

TEST_F(SettingsTest, TheVolumeIsHeardWhileDraggingAndSavedOnlyOnClose) {
  settings->OpenSettingsPanel();
  settings->VolumeSlider->SetValue(0.25f);
  world->Step();
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
  EXPECT_FLOAT_EQ(OnDisk().audio_volume, 1.0f);  // not before the panel closes
  settings->CloseSettings();
  EXPECT_FALSE(settings->SettingsPannel->activeSelf());
  EXPECT_FLOAT_EQ(OnDisk().audio_volume, 0.25f);
  // The next start applies it.
  const std::string path = PlayerData::Instance->savePath;
  world->DestroyImmediate(PlayerData::Instance->gameObject());
  AudioListener::SetVolume(1);
  CreatePersistentComponents(*world);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
}

// CALIBRATE leaves the panel for another scene: the volume heard until then is the one saved.
TEST_F(SettingsTest, LeavingThroughCalibrateSavesTheVolumeAsClosingDoes) {
  LogCapture quiet;  // no navigator here: the travel itself only logs
  settings->OpenSettingsPanel();
  settings->VolumeSlider->SetValue(0.3f);
  world->Step();
  Button* calibrate = nullptr;
  for (Button* b : world->FindObjectsOfType<Button>())
    if (b->gameObject()->name == "CalibrateButton") calibrate = b;
  ASSERT_NE(calibrate, nullptr);
  calibrate->Click();
  EXPECT_FLOAT_EQ(OnDisk().audio_volume, 0.3f);
}

TEST_F(SettingsTest, TheOffsetStepsAndClampsAndTheColourBlindCuesToggle) {
  settings->OpenSettingsPanel();
  EXPECT_EQ(settings->offsetText->text, "+0 ms");
  settings->NudgeOffset(10);
  settings->NudgeOffset(10);
  EXPECT_EQ(AudioOffsetMs(), 20);
  EXPECT_EQ(settings->offsetText->text, "+20 ms");
  SetAudioOffsetMs(-5000);
  EXPECT_EQ(AudioOffsetMs(), -300);
  EXPECT_FALSE(ColourBlindCues());
  settings->ToggleColourBlind();
  EXPECT_TRUE(ColourBlindCues());
  EXPECT_EQ(settings->colourBlindText->text, "COLOUR-BLIND CUES ON");
}

// The assist is off on a first start, toggles on the panel and is still on at the next start. It
// lives in the prefs store: the save, rewritten with the assist on, is byte for byte a first start's.
TEST_F(SettingsTest, TheAssistDefaultsOffPersistsAndLeavesTheSaveAsItWas) {
  settings->OpenSettingsPanel();
  EXPECT_FALSE(AssistHints());
  EXPECT_EQ(settings->assistText->text, "DOT ASSIST OFF");
  settings->ToggleAssist();
  EXPECT_TRUE(AssistHints());
  EXPECT_EQ(settings->assistText->text, "DOT ASSIST ON");
  EXPECT_EQ(settings->assistButton->targetGraphic->color, settings->NormalColor);
  PlayerPrefs::Reload();  // what a new start reads
  EXPECT_TRUE(AssistHints());
  auto prefs = ReadFileBytes(PlayerPrefs::FilePath());
  ASSERT_TRUE(prefs) << prefs.message();
  EXPECT_NE(std::string(prefs->begin(), prefs->end()).find(std::string(kAssistKey) + "=1"), std::string::npos);

  settings->ToggleVibration();
  settings->ToggleVibration();  // the save written twice more, the assist on
  auto save = ReadFileBytes(PlayerData::Instance->savePath);
  auto firstStart = ReadFileBytes(std::string(GLYPH_TEST_FIXTURES) + "/../progress/fixtures/first_start.bin");
  ASSERT_TRUE(save && firstStart);
  EXPECT_EQ(*save, *firstStart);
}

TEST(AudioManager, PlaysByNameAndWarnsOfAMissingName) {
  test::HeadlessWorld world;
  CreatePersistentComponents(*world);
  AudioManager* sounds = AudioManager::Instance;
  ASSERT_NE(sounds, nullptr);
  std::vector<std::string> names;
  for (const Sound& s : sounds->sounds()) {
    names.push_back(s.name);
    ASSERT_NE(s.source, nullptr);
    EXPECT_EQ(s.source->clip, s.clip);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"correct", "wrong", "coin", "hit", "clear", "pass"}));
  sounds->Pay("coin");
  EXPECT_TRUE(sounds->sounds()[2].source->isPlaying());
  EXPECT_EQ(sounds->PlayCount("coin"), 1);
  LogCapture log;
  sounds->Pay("boing");
  ASSERT_EQ(log.CountLevel(LogLevel::Warning), 1);
  EXPECT_EQ(log.Lines().back().text, "Sound named boingNot found!");
  // A second manager destroys itself; the first stays.
  GameObject* copy = world->CreateObject("Another");
  Ref<GameObject> ref(copy);
  copy->AddComponent<AudioManager>();
  EXPECT_FALSE(ref);
  EXPECT_EQ(AudioManager::Instance, sounds);
}

// Each named sound plays at its own pitch: one at 2 is through its clip in half the time.
TEST(AudioManager, EachSoundPlaysAtItsPitch) {
  test::HeadlessWorld world;
  AudioMixer::Instance().StopAll();
  const auto clip = AudioClip::FromSamples("tone", 44100, 2, std::vector<float>(44100 * 2, 0.1f));
  world->Instantiate(
      [&](GameObject& o) {
        o.AddComponent<AudioManager>()->SetSounds({Sound{"plain", clip, nullptr, 1, 1, false},
                                                   Sound{"high", clip, nullptr, 1, 2, false}});
      },
      nullptr, "AudioManager");
  AudioManager* sounds = AudioManager::Instance;
  ASSERT_NE(sounds, nullptr);
  sounds->Pay("plain");
  sounds->Pay("high");
  std::vector<float> out(1024 * 2);
  AudioMixer::Instance().Mix(out.data(), 1024, 44100, 0);
  EXPECT_NEAR(sounds->sounds()[0].source->time(), 1024.0 / 44100, 1e-9);
  EXPECT_NEAR(sounds->sounds()[1].source->time(), 2048.0 / 44100, 1e-9);
  AudioMixer::Instance().StopAll();
}

TEST(LevelSelectSoundPlayer, SetClipRestartsWithTheNewClip) {
  test::HeadlessWorld world;
  auto* preview = world->CreateObject("Preview")->AddComponent<LevelSelectSoundPlayer>();
  world->Step();
  auto a = AudioClip::FromSamples("a", 44100, 2, std::vector<float>(44100 * 4, 0.1f));
  auto b = AudioClip::FromSamples("b", 44100, 2, std::vector<float>(44100 * 4, 0.2f));
  preview->SetClip(a);
  world->RunFor(0.5);
  EXPECT_GT(preview->myAudioSource->time(), 0.3);
  preview->SetClip(b);
  EXPECT_EQ(preview->myAudioSource->clip, b);
  EXPECT_LT(preview->myAudioSource->time(), 0.05);
  EXPECT_TRUE(preview->myAudioSource->isPlaying());
}

}  // namespace
}  // namespace glyph
