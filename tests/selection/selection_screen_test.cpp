// The song selection screen on the headless back end, through the real save file: the cards in the
// table's order with their locks, prices, difficulty and best grade; buying and the video unlock;
// the mode carousel and its reset; the mode-change notice's preference; the list's scrolling; and
// playing, which carries the choice into the song's scene through a background load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/files.h"
#include "game/song/song_cache.h"
#include "engine/audio.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/app/app_setup.h"
#include "game/app/run_dresser.h"
#include "game/app/run_driver.h"
#include "game/display/display_player_rank.h"
#include "game/display/notices.h"
#include "game/display/shape_chart.h"
#include "game/shell/settings_controller.h"
#include "game/level/level_store.h"
#include "engine/resources.h"
#include "game/level/level_customization_manager.h"
#include "game/level/level_generator.h"
#include "game/level/song_table.h"
#include "game/player/player_controller.h"
#include "game/road/rotation.h"
#include "game/progress/haptics.h"
#include "game/progress/player_data.h"
#include "game/progress/save_codec.h"
#include "game/run/game_controller.h"
#include "game/ads/ads_context.h"
#include "game/ads/video_add_unit.h"
#include "game/services/bootstrap.h"
#include "engine/background_queue.h"
#include "game/selection/level_button.h"
#include "game/practice/practice_picker.h"
#include "game/core/practice.h"
#include "game/selection/selection_controls.h"
#include "game/display/ui_motion.h"
#include "game/player/drag_zone.h"
#include "game/display/notices.h"
#include "game/selection/card_list.h"
#include "game/shell/level_select_sound_player.h"
#include "game/selection/level_selection_manager.h"
#include "game/selection/on_swipe_listener.h"
#include "game/selection/own_songs.h"
#include "game/selection/selection_scene.h"
#include "game/selection/song_choice.h"
#include "game/selection/song_preview.h"
#include "game/shell/scene_loader.h"
#include "game/song/music_preparation.h"
#include "tests/app/app_fixture.h"
#include "tests/support/midi_builder.h"
#include "tests/support/click.h"
#include "tests/support/fake_video_service.h"

namespace glyph {
namespace {

using test::FakeVideoService;

// The background worker held on a job of its own until Release() (or two minutes), so the jobs
// queued behind it wait. The job keeps the state it waits on, so it may outlive the holder.
class HeldWorker {
 public:
  HeldWorker() : state_(std::make_shared<State>()) {
    BackgroundQueue::Get().Push([state = state_] {
      std::unique_lock lock(state->mutex);
      state->changed.wait_for(lock, std::chrono::seconds(120), [&] { return state->open; });
    });
  }
  ~HeldWorker() { Release(); }
  void Release() {
    std::lock_guard lock(state_->mutex);
    state_->open = true;
    state_->changed.notify_all();
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
  };
  std::shared_ptr<State> state_;
};

class SelectionTest : public test::AppTest {
 protected:
  void SetUp() override {
    test::AppTest::SetUp();
    // The built-in songs' previews are made once here, quiet and short, so selecting a card never
    // renders a whole song in these tests (the player's songs below show the real making).
    for (const SongEntry& song : SongTable()) {
      const std::string name = PreviewClipName(song.key);
      if (!AudioClip::Find(name)) AudioClip::Register(name, AudioClip::FromSamples(name, 44100, 2, std::vector<float>(8820, 0.1f)));
    }
  }
  void TearDown() override {
    BackgroundQueue::Get().Drain();
    world.reset();
    OwnSongLibrary::Get().Clear();
    test::AppTest::TearDown();
  }
  // A charted song of `notes` notes, one a beat at 120 bpm, written to `file` in the data folder
  // (songs/NAME.mid is one of the player's songs).
  void WriteSong(const std::string& file, const std::string& title, int notes, const std::function<int(int)>& pitchOfBeat) {
    std::filesystem::create_directories((data / file).parent_path());
    std::vector<test::SimpleNote> melody;
    for (int b = 0; b < notes; ++b) melody.push_back({pitchOfBeat(b), double(b), 0.9});
    const auto bytes = test::ChartSong(title, 120, melody, {});
    std::ofstream(data / file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // The screen as a start shows it, after `setup` (a save written by an earlier start).
  LevelSelectionManager* Open(const std::function<void(PlayerData&)>& setup = {}) {
    if (setup) {
      OpenScene(std::string(kSelectionScene));
      setup(*PlayerData::Instance);
      world.reset();
    }
    RegisterGameContent();
    world = std::make_unique<World>();
    CreateAppObjects(*world);
    EXPECT_TRUE(world->scenes().LoadSceneNow(std::string(kSelectionScene)));
    screen = world->FindObjectOfType<LevelSelectionManager>();
    // The fake goes first in the container, so the scene's trigger finds it when it starts.
    auto fake = std::make_shared<FakeVideoService>();
    video = fake.get();
    Bootstrap::Instance->m_Services.insert(Bootstrap::Instance->m_Services.begin(),
                                           ServiceEntry{"FakeVideoService", nullptr, fake});
    world->Step();
    return screen;
  }
  LevelButton* Card(const std::string& key) {
    for (LevelButton* b : List()->AllCards())  // scrolled-away cards too
      if (b->level_id == key) return b;
    ADD_FAILURE() << "no card " << key;
    return nullptr;
  }
  CardList* List() { return world->FindObjectOfType<CardList>(); }
  static bool Shown(GameObject* o) { return o && o->activeInHierarchy(); }
  SaveData SaveOnDisk() {
    auto save = LoadSaveFile(data / "glyphrun.save");
    EXPECT_TRUE(save) << save.message();
    return save ? *save : SaveData{};
  }
  static const LevelScores* Entry(const SaveData& save, const std::string& key) {
    for (const LevelScores& s : *save.LevelScores)
      if (s.levelName == key) return &s;
    return nullptr;
  }
  void Press(KeyCode key) {
    Input::QueueKeyDown(key);
    world->Step();
    Input::QueueKeyUp(key);
    world->Step();
  }
  // Frames until the carousel's cards are at rest.
  void SettleCarousel() {
    for (int i = 0; i < 300; ++i) {
      bool moving = false;
      for (OnSwipeListener* c : screen->SwiperListeners) moving = moving || c->moving;
      if (!moving) return;
      world->Step();
    }
    ADD_FAILURE() << "the carousel did not come to rest";
  }

  LevelSelectionManager* screen = nullptr;
  FakeVideoService* video = nullptr;
  VideoAddUnit* unit() const { return screen->AddManager; }
};

TEST_F(SelectionTest, OnEnteringEveryCardShowsItsLockAndNoActionYet) {
  ASSERT_NE(Open([](PlayerData& p) { p.AddCurrency(150); }), nullptr);
  EXPECT_FALSE(Shown(screen->PurchaseButtton));
  EXPECT_FALSE(Shown(screen->WatchVideoButton));
  EXPECT_FALSE(Shown(screen->PlayLevelButton));
  EXPECT_EQ(screen->SongName->text, "");
  EXPECT_EQ(screen->CurrencyText->text, "150");
  ASSERT_EQ(List()->size(), SongTable().size());
  for (size_t i = 0; i < SongTable().size(); ++i) {
    const SongEntry& song = SongTable()[i];
    LevelButton* card = List()->Card(i);
    SCOPED_TRACE(song.key);
    EXPECT_EQ(card->level_id, song.key);
    EXPECT_EQ(card->SongNameText->text, song.displayName);
    EXPECT_EQ(card->GetDifficity(), song.difficulty);
    EXPECT_EQ(card->EASY_TAG->activeSelf(), song.difficulty == DIFFICULTY_TAG::EASY);  // the card may be scrolled away
    EXPECT_EQ(card->HARD_TAG->activeSelf(), song.difficulty == DIFFICULTY_TAG::HARD);
    EXPECT_EQ(card->MaxRank(), RANK::NONE);
    for (GameObject* star : card->Stars_manager->Stars) EXPECT_FALSE(star->activeSelf());
    // The first three are every player's; the later ones keep the table's lock.
    const LEVEL_BUTTON_STATUS status = i < 3 ? LEVEL_BUTTON_STATUS::UNLOCKED : song.lock;
    EXPECT_EQ(card->Button_status, status);
    EXPECT_EQ(card->Price->activeSelf(), status == LEVEL_BUTTON_STATUS::CURRENCY_LOCKED);
    const char* icon = status == LEVEL_BUTTON_STATUS::UNLOCKED          ? "selection/play"
                       : status == LEVEL_BUTTON_STATUS::CURRENCY_LOCKED ? "selection/lock_coin"
                                                                       : "selection/lock_video";
    EXPECT_EQ(card->Icon->sprite.name, icon);
  }
}

TEST_F(SelectionTest, BuyingWithEnoughCurrencyUnlocksAndSavesAndWithoutChangesNothing) {
  const SongEntry& song = *FindSongByKey("Orsolina_Drift");
  ASSERT_EQ(song.lock, LEVEL_BUTTON_STATUS::CURRENCY_LOCKED);
  // Short of coins, BUY says how many more the song needs (for a moment); a purchase ends with the
  // card's "unlocked" moment.
  struct Case {
    int currency;
    bool bought;
    std::string note;
  };
  const std::string needAll = std::to_string(song.price) + " more coins needed";
  for (const Case& c : {Case{song.price, true, ""}, Case{song.price - 1, false, "1 more coin needed"}, Case{0, false, needAll}}) {
    SCOPED_TRACE(c.currency);
    std::filesystem::remove(data / "glyphrun.save");
    Open([&c](PlayerData& p) { p.AddCurrency(static_cast<float>(c.currency)); });
    LevelButton* card = Card(song.key);
    card->OnIconPress();
    EXPECT_EQ(screen->Selected(), card);
    ASSERT_TRUE(Shown(screen->PurchaseButtton));
    EXPECT_EQ(screen->PriceText->text, std::to_string(song.price));
    screen->PurchaseSong();
    const SaveData saved = SaveOnDisk();
    if (c.bought) {
      EXPECT_EQ(card->Button_status, LEVEL_BUTTON_STATUS::UNLOCKED);
      EXPECT_EQ(screen->CurrencyText->text, "0");
      EXPECT_TRUE(Shown(screen->PlayLevelButton));
      EXPECT_FALSE(Shown(screen->PurchaseButtton));
      EXPECT_NE(Entry(saved, song.key), nullptr);
      EXPECT_EQ(saved.currency, 0);
      EXPECT_FALSE(screen->BuyNote->gameObject()->activeSelf());
      EXPECT_TRUE(card->UnlockedFlash->activeSelf());
    } else {
      EXPECT_EQ(card->Button_status, LEVEL_BUTTON_STATUS::CURRENCY_LOCKED);
      EXPECT_EQ(screen->CurrencyText->text, std::to_string(c.currency));
      EXPECT_TRUE(Shown(screen->PurchaseButtton));
      EXPECT_EQ(Entry(saved, song.key), nullptr);
      EXPECT_EQ(saved.currency, c.currency);
      ASSERT_TRUE(screen->BuyNote->gameObject()->activeInHierarchy());
      EXPECT_EQ(screen->BuyNote->text, c.note);
      EXPECT_FALSE(card->UnlockedFlash->activeSelf());
    }
    world->RunFor(3);  // the note and the moment go by themselves
    EXPECT_FALSE(screen->BuyNote->gameObject()->activeSelf());
    EXPECT_FALSE(card->UnlockedFlash->activeSelf());
  }
}

// Toward PATTERN on a song whose PATTERN mode is locked (Right, or a swipe): the note saying how to
// unlock it pulses and the carousel nudges back; the mode stays PANEL.
TEST_F(SelectionTest, TowardALockedPatternModeTheNotePulsesAndTheCarouselNudges) {
  Open();
  Card("Accord_Quennaro")->OnIconPress();
  ASSERT_TRUE(Shown(screen->obstacleInstructions));
  ASSERT_NE(screen->carouselNudge, nullptr);
  EXPECT_FALSE(screen->carouselNudge->playing());
  Press(KeyCode::Right);
  EXPECT_TRUE(screen->carouselNudge->playing());
  EXPECT_GT(screen->obstacleInstructions->transform().localScale.x, 1.05f);
  world->RunFor(1);
  EXPECT_FALSE(screen->carouselNudge->playing());
  EXPECT_FLOAT_EQ(screen->obstacleInstructions->transform().localScale.x, 1);
  EXPECT_EQ(screen->carouselNudge->GetComponent<RectTransform>()->anchoredPosition.x, 0);
  DragZone::OnSwipe.Raise(SWIPE_DIRECTIONS::LEFT);  // as a swipe on the carousel gives it
  EXPECT_TRUE(screen->carouselNudge->playing());
  EXPECT_EQ(screen->ObstacleType(), LEVEL_OBSTACLES::PANEL);
}

TEST_F(SelectionTest, AVideoLockedSongAsksForTheVideoAndItsButtonIsGreyWhileNoneCanShow) {
  Open();
  video->available = false;
  LevelButton* card = Card("Kelvara_Dusk");
  card->OnIconPress();
  EXPECT_EQ(video->shown, 0);  // none could show
  ASSERT_TRUE(Shown(screen->WatchVideoButton));
  world->Step();
  EXPECT_FALSE(screen->VideoButtonComponent->interactable);
  video->available = true;
  world->Step();
  EXPECT_TRUE(screen->VideoButtonComponent->interactable);
  // A tap on the card asks at once; the reward (here inside the call) unlocks it.
  video->rewardAtOnce = true;
  card->OnIconPress();
  EXPECT_EQ(video->shown, 1);
  EXPECT_EQ(card->Button_status, LEVEL_BUTTON_STATUS::UNLOCKED);
  EXPECT_TRUE(Shown(screen->PlayLevelButton));
  EXPECT_NE(Entry(SaveOnDisk(), "Kelvara_Dusk"), nullptr);
}

// The reward unlocks the card the video was asked for, not whichever card is selected when it
// arrives; a reward nobody asked for unlocks nothing.
TEST_F(SelectionTest, AVideoRewardUnlocksTheRequestedCardEvenAfterTheSelectionMoved) {
  Open();
  LevelButton* videoCard = Card("Kelvara_Dusk");
  LevelButton* bought = Card("Tamburo_Vesk");
  unit()->OnRewardWATCHED.Raise();  // nothing asked for
  EXPECT_EQ(videoCard->Button_status, LEVEL_BUTTON_STATUS::VIDEO_LOCKED);
  videoCard->OnIconPress();  // the video starts
  ASSERT_EQ(video->shown, 1);
  bought->OnIconPress();     // the player looks at another song meanwhile
  unit()->OnRewardWATCHED.Raise();
  EXPECT_EQ(videoCard->Button_status, LEVEL_BUTTON_STATUS::UNLOCKED);
  EXPECT_EQ(bought->Button_status, LEVEL_BUTTON_STATUS::CURRENCY_LOCKED);
  const SaveData saved = SaveOnDisk();
  EXPECT_NE(Entry(saved, "Kelvara_Dusk"), nullptr);
  EXPECT_EQ(Entry(saved, "Tamburo_Vesk"), nullptr);
  EXPECT_EQ(screen->VideoRequestedFor(), nullptr);
  unit()->OnRewardWATCHED.Raise();  // a second reward for the same request
  EXPECT_EQ(bought->Button_status, LEVEL_BUTTON_STATUS::CURRENCY_LOCKED);
}

TEST_F(SelectionTest, ASavedKeyUnlocksWhateverTheCardsLockSays) {
  Open([](PlayerData& p) { p.UnlockLevel("Kelvara_Dusk"); p.UpdateLevelScore("Kelvara_Dusk", 9, 20, RANK::GOOD, false); });
  LevelButton* card = Card("Kelvara_Dusk");
  EXPECT_TRUE(card->isUnlockedByVideo);
  EXPECT_EQ(card->Button_status, LEVEL_BUTTON_STATUS::UNLOCKED);
  int stars = 0;
  for (GameObject* star : card->Stars_manager->Stars) stars += star->activeSelf();
  EXPECT_EQ(stars, 2);
}

TEST_F(SelectionTest, GoToLevelOnALockedSongDoesNothing) {
  Open();
  LevelButton* card = Card("Orsolina_Drift");
  card->OnIconPress();
  LevelCustomizationManager::Instance->SetSongName("before");
  screen->GoToLevel();
  card->OnIconPress();  // a second tap on a locked card only selects it again
  world->Step();
  EXPECT_EQ(LevelCustomizationManager::Instance->GetSongName(), "before");
  world->Step();
  EXPECT_EQ(world->scenes().GetActiveScene().name, kSelectionScene);
}

TEST_F(SelectionTest, AnotherSongResetsTheModeToPanelAndTheCarousel) {
  Open([](PlayerData& p) {
    p.UpdateLevelScore("Level01", 30, 30, RANK::PERFECT, true);
    p.UpdateLevelScore("Vidodi_Quennaro", 30, 30, RANK::PERFECT, true);
  });
  Card("Level01")->OnIconPress();
  EXPECT_TRUE(screen->PatternObstacleBtn->interactable);
  EXPECT_FALSE(Shown(screen->obstacleInstructions));
  Press(KeyCode::Right);  // the PATTERN card comes to the centre
  SettleCarousel();
  EXPECT_EQ(screen->ObstacleType(), LEVEL_OBSTACLES::PATTERN);
  EXPECT_EQ(screen->SwiperListeners[1]->LocalX(), 0);
  Card("Vidodi_Quennaro")->OnIconPress();
  EXPECT_EQ(screen->ObstacleType(), LEVEL_OBSTACLES::PANEL);
  for (OnSwipeListener* c : screen->SwiperListeners) {
    EXPECT_EQ(c->current_step, 0);
    EXPECT_EQ(c->LocalX(), c->InitalPostion.x);
  }
  // A song whose pattern mode is locked shows the hint, and the cards do not move.
  Card("Accord_Quennaro")->OnIconPress();
  EXPECT_TRUE(Shown(screen->obstacleInstructions));
  EXPECT_FALSE(screen->PatternObstacleBtn->interactable);
  Press(KeyCode::Right);
  SettleCarousel();
  EXPECT_EQ(screen->ObstacleType(), LEVEL_OBSTACLES::PANEL);
  EXPECT_EQ(screen->SwiperListeners[0]->LocalX(), 0);
}

// The mode cards' reset puts PANEL back at the centre; the mode the run starts in follows it, so
// what is shown is what is played.
TEST_F(SelectionTest, AResetOfTheModeCardsResetsTheModeTheRunStartsIn) {
  Open([](PlayerData& p) { p.UpdateLevelScore("Level01", 30, 30, RANK::PERFECT, true); });
  const std::function<void(LevelSelectionManager&)> resets[] = {
      [](LevelSelectionManager& s) { s.OpenModeSelect(); },
      [](LevelSelectionManager& s) { s.SelectPatternMode(); },
      [](LevelSelectionManager& s) { s.SelectPanelMode(); },
  };
  for (const auto& reset : resets) {
    Card("Level01")->SelectThis();
    Press(KeyCode::Right);
    SettleCarousel();
    ASSERT_EQ(screen->ObstacleType(), LEVEL_OBSTACLES::PATTERN);
    reset(*screen);
    EXPECT_EQ(screen->SwiperListeners[0]->LocalX(), 0);
    EXPECT_EQ(screen->ObstacleType(), LEVEL_OBSTACLES::PANEL);
  }
  std::string travelledTo;
  screen->travel = [&travelledTo](const std::string& scene) { travelledTo = scene; };
  screen->GoToLevel();
  EXPECT_EQ(travelledTo, "Level1");
  EXPECT_EQ(LevelCustomizationManager::Instance->GetObstacleType(), LEVEL_OBSTACLES::PANEL);
}

TEST_F(SelectionTest, TheFirstOpeningOfTheModeSelectionIsRememberedOnce) {
  Open([](PlayerData& p) { p.UpdateLevelScore("Level01", 30, 30, RANK::PERFECT, true); });
  EXPECT_EQ(screen->TutorialDisplayed(), 0);
  Card("Level01")->OnIconPress();
  world->Step();
  EXPECT_TRUE(Shown(screen->modeNotice));
  Press(KeyCode::Right);  // the first touch of the carousel opens the mode selection
  EXPECT_EQ(screen->TutorialDisplayed(), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(LevelSelectionManager::kTutorialKey), 1);
  EXPECT_FALSE(Shown(screen->modeNotice));
  // Later openings, in this visit or the next, write nothing: a removed file stays gone.
  const auto prefs = PlayerPrefs::FilePath();
  ASSERT_TRUE(std::filesystem::exists(prefs));
  std::filesystem::remove(prefs);
  screen->OpenModeSelect();
  screen->DissmissTutorial();
  EXPECT_FALSE(std::filesystem::exists(prefs));
  PlayerPrefs::DeleteKey(LevelSelectionManager::kTutorialKey);
  PlayerPrefs::SetInt(LevelSelectionManager::kTutorialKey, 1);  // as the first opening left it
  PlayerPrefs::Reload();
  world.reset();
  Open();
  EXPECT_EQ(screen->TutorialDisplayed(), 1);
  std::filesystem::remove(prefs);
  screen->OpenModeSelect();
  screen->DissmissTutorial();
  EXPECT_FALSE(std::filesystem::exists(prefs));
}

// A swipe on a song whose PATTERN mode is locked does not count as meeting the mode: the notice
// still shows on the first song where it is open.
TEST_F(SelectionTest, ASwipeOnALockedPatternModeLeavesItsNoticeForTheFirstOpenOne) {
  Open([](PlayerData& p) { p.UpdateLevelScore("Level01", 30, 30, RANK::PERFECT, true); });
  Card("Vidodi_Quennaro")->OnIconPress();
  world->Step();
  Press(KeyCode::Right);
  EXPECT_EQ(screen->TutorialDisplayed(), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey(LevelSelectionManager::kTutorialKey));
  Card("Level01")->OnIconPress();
  world->Step();
  EXPECT_TRUE(Shown(screen->modeNotice));
  Press(KeyCode::Right);
  EXPECT_EQ(screen->TutorialDisplayed(), 1);
  EXPECT_FALSE(Shown(screen->modeNotice));
}

TEST_F(SelectionTest, WithUnlockAllEverySongAndPatternModeIsUnlockedAndSaved) {
  Open([](PlayerData& p) { p.unlock_all = true; });
  // The setting is the player data's own: set it for this start too.
  world.reset();
  RegisterGameContent();
  world = std::make_unique<World>();
  CreateAppObjects(*world).playerData->unlock_all = true;
  ASSERT_TRUE(world->scenes().LoadSceneNow(std::string(kSelectionScene)));
  world->Step();
  const SaveData saved = SaveOnDisk();
  for (const SongEntry& song : SongTable()) {
    SCOPED_TRACE(song.key);
    EXPECT_EQ(Card(song.key)->Button_status, LEVEL_BUTTON_STATUS::UNLOCKED);
    EXPECT_TRUE(Card(song.key)->patten_obstacle_unlocked);
    const LevelScores* entry = Entry(saved, song.key);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->pattern_obstacle_unlocked);
  }
}

TEST_F(SelectionTest, SelectingPlaysThePreviewSpinsTheDiscAndPulsesUnlessVibrationIsOff) {
  Open();
  Haptics::ResetCounters();
  LevelButton* first = Card("Level01");
  LevelButton* second = Card("Vidodi_Quennaro");
  first->OnIconPress();
  EXPECT_TRUE(first->IsSelected());
  EXPECT_TRUE(first->Disc->GetComponent<Rotation>()->enabled());
  EXPECT_EQ(first->MyButtonImage->sprite.name, "selection/card_selected");
  EXPECT_EQ(screen->SongName->text, "Divevidav");
  AudioSource* player = screen->Sound_Player->myAudioSource;
  EXPECT_EQ(player->clip, AudioClip::Find(PreviewClipName("Level01")));
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(Haptics::pulsesDelivered(), 1);
  // Another card moves the selection and the preview.
  PlayerData::Instance->ToggleVibrations();
  second->OnIconPress();
  EXPECT_FALSE(first->IsSelected());
  EXPECT_FALSE(first->Disc->GetComponent<Rotation>()->enabled());
  EXPECT_EQ(player->clip, AudioClip::Find(PreviewClipName("Vidodi_Quennaro")));
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(Haptics::pulsesDelivered(), 1);  // vibration is off
}

TEST_F(SelectionTest, TheListScrollsByWheelDragAndSelection) {
  // Four songs of the player's, a card for each difficulty, make eighteen cards: five show at a time.
  for (int i = 0; i < 4; ++i)
    WriteSong("songs/s" + std::to_string(i) + ".mid", "Song " + std::to_string(i), 12, [](int b) { return 60 + b % 7; });
  Open();
  CardList* list = List();
  ASSERT_EQ(list->size(), SongTable().size() + 4 * 3);
  auto visible = [list] {
    int n = 0;
    for (LevelButton* c : list->AllCards()) n += c->gameObject()->activeSelf();
    return n;
  };
  EXPECT_EQ(visible(), 5);
  EXPECT_EQ(list->firstShown(), 0);
  const Rect area = list->viewport->ScreenRect();
  const Vec2 middle = area.Center();
  Input::QueuePointerMove(middle);
  Input::QueueScroll(-2);  // toward the player: later cards
  world->Step();
  EXPECT_EQ(list->firstShown(), 2);
  Input::QueueScroll(5);
  world->Step();
  EXPECT_EQ(list->firstShown(), 0);
  // A drag up the list by two cards' height shows two later cards.
  const float row = area.h / 5;
  Input::QueuePointerDown(middle);
  world->Step();
  Input::QueuePointerMove({middle.x, middle.y - row * 2});
  world->Step();
  Input::QueuePointerUp({middle.x, middle.y - row * 2});
  world->Step();
  EXPECT_EQ(list->firstShown(), 2);
  // The wheel outside the list moves nothing; Down past the window follows the selection.
  Input::QueuePointerMove({area.x + area.w + 100, middle.y});
  Input::QueueScroll(3);
  world->Step();
  EXPECT_EQ(list->firstShown(), 2);
  for (int i = 0; i < 9; ++i) Press(KeyCode::Down);
  EXPECT_EQ(list->SelectedIndex(), 8);
  EXPECT_EQ(list->firstShown(), 4);
  EXPECT_EQ(visible(), 5);
}

// The shape chart opens from the top bar's SHAPES button or with H; H, Escape or its CLOSE control
// close it, and Escape then closes only the chart (the screen does not quit).
TEST_F(SelectionTest, ACardIsMadeWhenItComesIntoViewAndOneMadeOutOfViewSaysWhatItShould) {
  // Four songs of the player's make twelve cards after our six: the screen starts with ours.
  for (int i = 0; i < 4; ++i)
    WriteSong("songs/s" + std::to_string(i) + ".mid", "Song " + std::to_string(i), 12, [](int b) { return 60 + b % 7; });
  Open();
  CardList* list = List();
  const size_t ours = SongTable().size();
  ASSERT_EQ(list->size(), ours + 12);
  for (size_t i = 0; i < list->size(); ++i) EXPECT_EQ(list->Made(i) != nullptr, i < ours) << i;
  // Scrolled to the end: the window's cards are made there, shown, each with its own song.
  list->ScrollTo(static_cast<int>(list->size()));
  world->Step();
  const size_t first = list->size() - static_cast<size_t>(list->visibleRows);
  for (size_t i = first; i < list->size(); ++i) {
    ASSERT_NE(list->Made(i), nullptr) << i;
    EXPECT_TRUE(list->Made(i)->gameObject()->activeInHierarchy()) << i;
    EXPECT_EQ(list->Made(i)->level_id, list->keys[i]);
  }
  EXPECT_FALSE(list->Made(0)->gameObject()->activeInHierarchy());
  // One asked for out of view is made hidden, its difficulty and lock read already.
  const size_t hidden = ours + 2;  // s0's cards: EASY, MEDIUM, HARD
  ASSERT_EQ(list->Made(hidden), nullptr);
  LevelButton* card = list->Card(hidden);
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(card->gameObject()->activeInHierarchy());
  EXPECT_EQ(card->level_id, "midi:s0/HARD");
  EXPECT_EQ(card->Button_status, LEVEL_BUTTON_STATUS::UNLOCKED);
  EXPECT_TRUE(card->HARD_TAG->activeSelf());
  EXPECT_FALSE(card->EASY_TAG->activeSelf());
  // Brought into view, it is shown.
  list->EnsureVisible(static_cast<int>(hidden));
  world->Step();
  EXPECT_TRUE(card->gameObject()->activeInHierarchy());
}

TEST_F(SelectionTest, TheShapeChartOpensWithHOrItsButtonAndClosesWithHEscapeOrClose) {
  Open();
  auto* controls = world->FindObjectOfType<SelectionControls>();
  ASSERT_NE(controls->chart, nullptr);
  ShapeChart* chart = controls->chart;
  EXPECT_FALSE(chart->isOpen());
  Press(KeyCode::H);
  EXPECT_TRUE(chart->isOpen());
  Press(KeyCode::H);
  EXPECT_FALSE(chart->isOpen());
  test::Click(*world, *world->Find("ShapesButton"));
  EXPECT_TRUE(chart->isOpen());
  Press(KeyCode::Escape);
  EXPECT_FALSE(chart->isOpen());
  EXPECT_FALSE(Application::quitRequested());
  Press(KeyCode::H);
  test::Click(*world, *chart->closeButton);
  EXPECT_FALSE(chart->isOpen());
}

// Whatever lies over the screen, the list under it waits: its keys, the wheel and a press on a
// card change nothing until it closes (the wheel and drags went through to the list under the
// settings before).
TEST_F(SelectionTest, WhileTheChartOrTheSettingsAreOpenTheListWaits) {
  Open();
  auto* controls = world->FindObjectOfType<SelectionControls>();
  CardList* list = List();
  ASSERT_GT(list->size(), static_cast<size_t>(list->visibleRows));  // there is something to scroll
  struct Overlay {
    const char* name;
    std::function<void()> open;
    std::function<bool()> isOpen;
  };
  const Overlay overlays[] = {
      {"the shape chart", [this] { Press(KeyCode::H); }, [controls] { return controls->chart->isOpen(); }},
      {"the settings", [controls] { controls->settings->OpenSettingsPanel(); }, [controls] { return controls->settings->isOpen(); }},
  };
  for (const Overlay& overlay : overlays) {
    SCOPED_TRACE(overlay.name);
    Card("Level01")->SelectThis();
    list->ScrollTo(0);
    world->Step();
    overlay.open();
    world->Step();
    ASSERT_TRUE(overlay.isOpen());
    Press(KeyCode::Down);
    Press(KeyCode::Right);
    EXPECT_EQ(list->SelectedIndex(), 0);
    EXPECT_EQ(screen->ObstacleType(), LEVEL_OBSTACLES::PANEL);
    const Rect area = list->viewport->ScreenRect();
    Input::QueuePointerMove(area.Center());
    Input::QueueScroll(-1);
    world->Step();
    EXPECT_EQ(list->firstShown(), 0);
    const Vec2 second = Card("Vidodi_Quennaro")->GetComponent<RectTransform>()->ScreenRect().Center();
    Input::QueuePointerDown(second);
    world->Step();
    Input::QueuePointerMove({second.x, second.y - area.h / 2});  // a drag up the list
    world->Step();
    Input::QueuePointerUp({second.x, second.y - area.h / 2});
    world->Step();
    EXPECT_EQ(list->firstShown(), 0);
    EXPECT_EQ(list->SelectedIndex(), 0);
    EXPECT_TRUE(overlay.isOpen());
    Press(KeyCode::Escape);
    EXPECT_FALSE(overlay.isOpen());
    EXPECT_FALSE(Application::quitRequested());
    Press(KeyCode::Down);  // the list has its keys back
    EXPECT_EQ(list->SelectedIndex(), 1);
  }
}

// Escape on the list asks first: any other key (or a click) stays, and the list has its keys back;
// Escape again, or Enter, quits.
TEST_F(SelectionTest, EscapeAsksBeforeTheGameQuits) {
  Open();
  SelectionControls* controls = world->FindObjectOfType<SelectionControls>();
  ASSERT_NE(controls, nullptr);
  ASSERT_NE(controls->quitCard, nullptr);
  const int selected = List()->SelectedIndex();
  Press(KeyCode::Escape);
  EXPECT_TRUE(controls->quitCard->showing());
  EXPECT_FALSE(Application::quitRequested());
  // Nothing of the list shows through: the screen behind is dimmed and the card is opaque.
  {
    Transform* notice = &controls->quitCard->transform();
    ASSERT_NE(notice->Find("Dim"), nullptr);
    const Rect dim = notice->Find("Dim")->gameObject()->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_TRUE(notice->Find("Dim")->gameObject()->activeInHierarchy());
    EXPECT_EQ(dim.w, 1280);
    EXPECT_EQ(dim.h, 720);
    EXPECT_GT(notice->Find("Dim")->gameObject()->GetComponent<Image>()->color.a, 0.5f);
    ASSERT_NE(notice->Find("Card"), nullptr);
    EXPECT_EQ(notice->Find("Card")->gameObject()->GetComponent<Image>()->color.a, 1);
  }
  Press(KeyCode::Down);  // stays: the card goes, the key moves nothing under it
  EXPECT_FALSE(controls->quitCard->showing());
  EXPECT_FALSE(Application::quitRequested());
  EXPECT_EQ(List()->SelectedIndex(), selected);
  Press(KeyCode::Down);
  EXPECT_EQ(List()->SelectedIndex(), selected + 1);
  Press(KeyCode::Escape);
  ASSERT_TRUE(controls->quitCard->showing());
  Press(KeyCode::Escape);
  EXPECT_TRUE(Application::quitRequested());
}

// A file that cannot be played shows no difficulty and no stars on its card, its reason from the
// title's left edge; selected, the panel gives its reason in full (not the PATTERN mode's note)
// with no mode carousel and no PLAY. A copy of one of our songs dropped in the folder is told
// apart from ours by its file's name.
TEST_F(SelectionTest, AnUnplayableFileShowsItsWholeReasonAndACopyOfOurSongItsFile) {
  WriteSong("songs/my copy.mid", "Divevidav", 16, [](int b) { return 60 + (b * 5) % 12; });
  std::ofstream(data / "songs" / "broken.mid") << "not midi";
  Open();
  LevelButton* broken = Card("midi:broken");
  ASSERT_FALSE(broken->unreadable.empty());
  for (GameObject* tag : {broken->EASY_TAG, broken->MEDIUM_TAG, broken->HARD_TAG}) EXPECT_FALSE(tag->activeSelf());
  EXPECT_FALSE(broken->Stars_manager->gameObject()->activeSelf());
  world->Step();
  const Rect title = broken->SongNameText->GetComponent<RectTransform>()->ScreenRect();
  const Rect status = broken->StatusText->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_NEAR(status.x, title.x, 1) << "the reason starts where the title does";
  EXPECT_GT(broken->StatusText->text.size(), 50u) << broken->StatusText->text;
  broken->OnIconPress();
  EXPECT_FALSE(Shown(screen->obstacleInstructions));
  ASSERT_FALSE(screen->modeControls.empty());
  for (GameObject* control : screen->modeControls) EXPECT_FALSE(control->activeSelf()) << control->name;
  EXPECT_FALSE(Shown(screen->PlayLevelButton));
  ASSERT_TRUE(screen->ReasonText->gameObject()->activeInHierarchy());
  std::string reason = screen->ReasonText->text;
  std::replace(reason.begin(), reason.end(), '\n', ' ');
  EXPECT_EQ(reason, "This file cannot be played: " + broken->unreadable);
  LevelButton* copy = Card("midi:my copy");
  EXPECT_EQ(copy->SongNameText->text, "Divevidav · my copy.mid");
  EXPECT_EQ(copy->ArtistNameText->text, "Your song");
  EXPECT_EQ(Card("Level01")->SongNameText->text, "Divevidav");
  EXPECT_TRUE(copy->MEDIUM_TAG->activeSelf());
  copy->OnIconPress();
  EXPECT_FALSE(screen->ReasonText->gameObject()->activeSelf());
  for (GameObject* control : screen->modeControls) EXPECT_TRUE(control->activeSelf()) << control->name;
  EXPECT_TRUE(Shown(screen->PlayLevelButton));
}

TEST_F(SelectionTest, ThePlayersSongsShowTheirStateAndAnUnreadableOneItsError) {
  WriteSong("songs/quick.mid", "Quick One", 16, [](int b) { return 60 + (b * 3) % 12; });
  std::ofstream(data / "songs" / "broken.mid") << "not midi";
  Open();
  LevelButton* broken = Card("midi:broken");
  LevelButton* quick = Card("midi:quick");
  List()->ScrollTo(5);  // both in view: broken, then quick's EASY, MEDIUM and HARD
  EXPECT_EQ(broken->StatusText->text.rfind("cannot be played: not a Standard MIDI", 0), 0u) << broken->StatusText->text;
  EXPECT_EQ(quick->ArtistNameText->text, "Your song");
  EXPECT_EQ(quick->SongNameText->text, "Quick One");
  EXPECT_EQ(quick->Button_status, LEVEL_BUTTON_STATUS::UNLOCKED);
  EXPECT_TRUE(PlayerData::Instance->IsLevelRegistered("midi:quick"));
  EXPECT_FALSE(PlayerData::Instance->IsLevelRegistered("midi:broken"));
  // Its music renders in the background; the card says so until it is ready.
  ASSERT_TRUE(StepUntilLoaded([] { return OwnSongLibrary::Get().Find("midi:quick")->state == OwnSongState::Ready; }));
  world->Step();
  EXPECT_EQ(quick->StatusText->text, "");
  // Selecting it cuts its preview from that music and plays it once it is ready.
  quick->OnIconPress();
  EXPECT_TRUE(quick->previewLoading());
  EXPECT_EQ(quick->StatusText->text, "loading the preview ...");
  ASSERT_TRUE(StepUntilLoaded([this] { return screen->Sound_Player->myAudioSource->clip != nullptr; }));
  EXPECT_EQ(screen->Sound_Player->myAudioSource->clip, AudioClip::Find(PreviewClipName("midi:quick")));
  for (const char* other : {"midi:quick/EASY", "midi:quick/HARD"}) EXPECT_EQ(Card(other)->song_file, "midi:quick");  // one preview
  // The unreadable card selects but never starts anything.
  broken->OnIconPress();
  broken->OnIconPress();
  world->Step();
  EXPECT_EQ(world->scenes().GetActiveScene().name, kSelectionScene);
  EXPECT_FALSE(Shown(screen->PlayLevelButton));
}

TEST_F(SelectionTest, APlayersSongsRenderBeforeTheBuiltInMusicPreparedMeanwhile) {
  const auto write = [this](const std::string& file, int root) {
    WriteSong(file, file, 8, [root](int b) { return root + (b * 5) % 12; });
  };
  write("songs/mine.mid", 60);
  write("builtin.mid", 67);
  // The worker is held while both are queued: the music of a built-in song first (after start-up),
  // then the player's song (when the screen opens).
  HeldWorker worker;
  bool mineReadyFirst = false;
  RenderOptions probe;
  probe.cancelled = [&, asked = false]() mutable {
    if (!asked) mineReadyFirst = OwnSongLibrary::Get().Find("midi:mine")->state == OwnSongState::Ready;
    asked = true;
    return false;
  };
  MusicPreparation preparation(BackgroundQueue::Get());
  preparation.Start({{"Built in", data / "builtin.mid", probe}}, data / "cache");
  Open();
  ASSERT_TRUE(OwnSongLibrary::Get().Find("midi:mine"));
  worker.Release();
  BackgroundQueue::Get().Drain();
  EXPECT_TRUE(mineReadyFirst) << "the card that shows its progress goes before the speculative work";
  EXPECT_EQ(preparation.Status().songs, std::vector<PreparationState>{PreparationState::Rendered});
}

// Renders nobody asked for, declined for the run (`--no-prepare-music`) or stopped (S on the loading
// scene), leave the player's songs too: their cards wait, charted, and render when chosen.
TEST_F(SelectionTest, APlayersSongIsNotRenderedInTheBackgroundWhenPreparationIsDeclinedOrStopped) {
  WriteSong("songs/later.mid", "Later", 8, [](int b) { return 64 + (b * 5) % 12; });
  for (const bool declined : {true, false}) {
    MusicPreparation preparation(BackgroundQueue::Get());
    OwnSongLibrary::Get().FollowPreparation(preparation);
    {
      HeldWorker worker;
      if (declined) preparation.Decline();
      Open();
      if (!declined) preparation.CancelRemaining();  // S, with the render queued
      worker.Release();
    }
    BackgroundQueue::Get().Drain();
    world->Step();
    EXPECT_EQ(OwnSongLibrary::Get().Find("midi:later")->state, OwnSongState::Charted) << declined;
    EXPECT_EQ(Card("midi:later")->StatusText->text, "charted: waiting for its music") << declined;
    EXPECT_EQ(preparation.OtherRendersPending(), 0) << declined;
    OwnSongLibrary::Get().Clear();
  }
}

// The music cache keeps within its bound: a song of the player's rendered when chosen pushes out
// the music of the others (least recently played first), whose cards then wait for it again.
TEST_F(SelectionTest, OverTheCachesBoundAnotherOwnSongsMusicGoesAndItsCardWaitsAgain) {
  WriteSong("songs/first.mid", "First", 8, [](int b) { return 60 + (b * 5) % 12; });
  WriteSong("songs/second.mid", "Second", 8, [](int b) { return 65 + (b * 7) % 12; });
  Open();
  BackgroundQueue::Get().Drain();
  OwnSongLibrary& library = OwnSongLibrary::Get();
  ASSERT_EQ(library.Find("midi:first")->state, OwnSongState::Ready);
  ASSERT_EQ(library.Find("midi:second")->state, OwnSongState::Ready);
  const auto songFiles = [] {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(DefaultSongCacheDir())) n += e.path().extension() == ".pcm";
    return n;
  };
  EXPECT_EQ(songFiles(), 2);
  // The second song's music is gone (say a damaged block removed it); chosen, it renders again,
  // and a bound of one byte leaves room for it alone.
  auto second = ReadFileBytes(data / "songs" / "second.mid");
  ASSERT_TRUE(second.ok());
  std::filesystem::remove(SongCachePath(DefaultSongCacheDir(), SongCacheKey(*second, RenderOptions{})));
  library.SetCacheLimit(1);
  ASSERT_TRUE(library.Prepare("midi:second", DefaultSongCacheDir()).ok());
  EXPECT_EQ(library.Find("midi:second")->state, OwnSongState::Ready);
  EXPECT_EQ(library.Find("midi:first")->state, OwnSongState::Charted);
  EXPECT_EQ(songFiles(), 1);
  List()->ScrollTo(4);  // both in view
  world->Step();
  EXPECT_EQ(Card("midi:first")->StatusText->text, "charted: waiting for its music");
}

// A player's song whose music is not made yet is playable as a built-in song is: its card says
// what it waits for, PLAY shows, and the loading scene, under the song's title, makes the music
// before the run opens.
TEST_F(SelectionTest, APlayersSongStillWaitingForItsMusicPlaysThroughTheLoadingScene) {
  WriteSong("songs/waiting.mid", "Waiting One", 8, [](int b) { return 62 + (b * 5) % 12; });
  // The worker is held: the song's background render cannot begin.
  HeldWorker worker;
  Open();
  LevelButton* card = Card("midi:waiting");
  card->OnIconPress();
  world->Step();
  EXPECT_EQ(OwnSongLibrary::Get().Find("midi:waiting")->state, OwnSongState::Charted);
  EXPECT_EQ(card->StatusText->text, "charted: waiting for its music");
  EXPECT_TRUE(Shown(screen->PlayLevelButton));
  screen->GoToLevel();
  worker.Release();
  ASSERT_TRUE(StepUntilLoaded([this] { return world->scenes().GetActiveScene().name == "LoadingScene"; }));
  EXPECT_EQ(SceneLoader::TargetScene, kOwnSongScene);
  GameObject* waitingFor = world->Find("Target");  // the song's title, not its scene's name
  ASSERT_NE(waitingFor, nullptr);
  EXPECT_EQ(waitingFor->GetComponent<Text>()->text, "Waiting One");
  ASSERT_TRUE(StepUntilLoaded([] { return RunSceneParts::Instance != nullptr; }));
  EXPECT_EQ(world->scenes().GetActiveScene().name, kOwnSongScene);
  EXPECT_NE(RunSceneParts::Instance->generator->LevelSong, nullptr);  // the music is there
  EXPECT_EQ(OwnSongLibrary::Get().Find("midi:waiting")->state, OwnSongState::Ready);
}

// A card left while its preview is still being made stops saying it loads.
TEST_F(SelectionTest, ACardLeftBeforeItsPreviewIsReadyNoLongerSaysItLoadsIt) {
  AudioClip::Register(PreviewClipName("Level01"), nullptr);  // no preview made yet for this one
  HeldWorker worker;  // and none can be made while the test looks
  Open();
  LevelButton* first = Card("Level01");
  first->OnIconPress();
  world->Step();
  EXPECT_EQ(first->StatusText->text, "loading the preview ...");
  Card("Vidodi_Quennaro")->OnIconPress();
  world->Step();
  EXPECT_EQ(first->StatusText->text, "");
  EXPECT_TRUE(Shown(first->ArtistNameText->gameObject()));
}

TEST_F(SelectionTest, PlayingCarriesTheChoiceAndTravelsToTheSongsSceneThroughTheLoadingScene) {
  Open();
  ASSERT_TRUE(LoadSongAudio("Accord_Quennaro", GLYPH_TEST_SONG_CACHE));
  // Keys: down three times to the third song; its play button starts it.
  for (KeyCode key : {KeyCode::Down, KeyCode::Down, KeyCode::Down}) Press(key);
  ASSERT_EQ(List()->SelectedIndex(), 2);
  screen->GoToLevel();
  LevelCustomizationManager* carrier = LevelCustomizationManager::Instance;
  EXPECT_EQ(carrier->GetSongName(), "Accord Quennaro");
  EXPECT_EQ(carrier->GetDifficulty(), DIFFICULTY_TAG::HARD);
  EXPECT_EQ(carrier->GetObstacleType(), LEVEL_OBSTACLES::PANEL);
  // A second start before the screen is left changes nothing.
  Card("Level01")->SelectThis();
  screen->GoToLevel();
  EXPECT_EQ(carrier->GetSongName(), "Accord Quennaro");
  ASSERT_TRUE(StepUntilLoaded([this] { return world->scenes().GetActiveScene().name == "LoadingScene"; }));
  EXPECT_EQ(SceneLoader::TargetScene, "Level3");
  ASSERT_TRUE(StepUntilLoaded([] { return RunSceneParts::Instance != nullptr; }));
  EXPECT_EQ(world->scenes().GetActiveScene().name, "Level3");
  world->Step();
  GameController* run = RunSceneParts::Instance->hud.controller;
  EXPECT_EQ(run->Song_Name, "Accord Quennaro");
  EXPECT_EQ(run->Level_Name, "Accord_Quennaro");
  EXPECT_NE(RunSceneParts::Instance->generator->LevelSong, nullptr);  // the music is there
}

// A song whose level cannot be played is refused by its scene's check in the loading scene, which
// comes back here; a card over the screen says why until any key, and that key plays nothing.
TEST_F(SelectionTest, ASongWhoseLevelCannotBePlayedComesBackWithACardThatSaysWhy) {
  Open();
  const SongEntry& song = *FindSongByKey("Level01");
  const std::string name = LevelResourceName(song.levelFile);
  const auto original = Resources::Load<LevelData>(name);
  ASSERT_NE(original, nullptr);
  Resources::Register<LevelData>(name, LevelData{});
  Card("Level01")->SelectThis();
  screen->GoToLevel();
  ASSERT_TRUE(StepUntilLoaded([this] { return world->scenes().GetActiveScene().name == "LoadingScene"; }));
  ASSERT_TRUE(StepUntilLoaded([this] {
    NoticeCard* card = world->FindObjectOfType<NoticeCard>();
    return world->scenes().GetActiveScene().name == std::string(kSelectionScene) && card && card->showing();
  }));
  NoticeCard* card = world->FindObjectOfType<NoticeCard>();
  EXPECT_NE(card->message->text.find(song.displayName + " cannot be played: the level " + song.levelFile +
                                     " places no obstacle"),
            std::string::npos)
      << card->message->text;
  EXPECT_EQ(RunSceneParts::Instance, nullptr);
  Press(KeyCode::Space);  // takes the card down, starts nothing
  EXPECT_FALSE(card->showing());
  for (int i = 0; i < 5; ++i) world->Step();
  EXPECT_EQ(world->scenes().GetActiveScene().name, std::string(kSelectionScene));
  Resources::Register<LevelData>(name, *original);
}

// Plays the scene's run with `driver` until `done`, a frame at a time.
bool Drive(World& world, RunDriver& driver, const std::function<bool(GameController&)>& done) {
  for (int frame = 0; frame < 60 * 400; ++frame) {
    RunSceneParts* parts = RunSceneParts::Instance;
    if (!parts) return false;
    if (done(*parts->hud.controller)) return true;
    driver.BeforeFrame(*parts);
    world.Step();
  }
  return false;
}

TEST_F(SelectionTest, ASecondRunFromTheScreenStartsFresh) {
  ASSERT_TRUE(LoadSongAudio("Level01", GLYPH_TEST_SONG_CACHE));
  Open();
  Card("Level01")->OnIconPress();
  Card("Level01")->OnIconPress();  // the second tap on a playable card starts it
  ASSERT_TRUE(StepUntilLoaded([] { return RunSceneParts::Instance != nullptr; }));
  RunDriver perfect(BotKind::Perfect, 1, RevivePolicy::Never);
  ASSERT_TRUE(Drive(*world, perfect, [](GameController& run) { return run.IS_GAME_CLEAR(); }));
  EXPECT_EQ(GameController::Instance->CalculatePlayerRanking(), RANK::PERFECT);
  // Back to the screen once the result is up, and the same song again, drawing nothing.
  world->RunFor(3);
  Press(KeyCode::M);
  ASSERT_TRUE(StepUntilLoaded([this] { return world->scenes().GetActiveScene().name == kSelectionScene; }));
  world->Step();  // the screen's start
  EXPECT_EQ(Time::timeScale(), 1);
  screen = world->FindObjectOfType<LevelSelectionManager>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Card("Level01")->MaxRank(), RANK::PERFECT);
  EXPECT_TRUE(Card("Level01")->patten_obstacle_unlocked);
  Card("Level01")->OnIconPress();
  screen->GoToLevel();
  ASSERT_TRUE(StepUntilLoaded([] { return RunSceneParts::Instance != nullptr; }));
  RunDriver missAll(BotKind::MissAll, 1, RevivePolicy::Never);
  ASSERT_TRUE(Drive(*world, missAll, [](GameController& run) { return run.IS_GAME_OVER(); }));
  GameController* second = GameController::Instance;
  EXPECT_EQ(second->LIVES(), 0);
  EXPECT_EQ(second->CurrentScore(), 0);
  EXPECT_EQ(RunSceneParts::Instance->player->contacts.hit, GameConstants::StartingLives);
  EXPECT_TRUE(second->pattern_mode_unlocked);  // read from the first run's save
}

TEST_F(SelectionTest, WithoutACarrierTheChoiceIsLoggedAndNotCarried) {
  LogCapture log;
  ASSERT_EQ(LevelCustomizationManager::Instance, nullptr);
  WriteSongChoice(SongTable().front(), LEVEL_OBSTACLES::PATTERN);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "No level customization instance"));
}

}  // namespace
}  // namespace glyph

namespace glyph {
namespace {

// Clicks a button as a pointer would: a press and a release at its middle.
void ClickOn(World& world, Button* button) {
  const Vec2 at = button->GetComponent<RectTransform>()->ScreenRect().Center();
  Input::QueuePointerDown(at);
  world.Step();
  Input::QueuePointerUp(at);
  world.Step();
}

TEST_F(SelectionTest, PracticeOpensThePickerWhoseStartPlaysTheSongAsAPractice) {
  Open();
  std::string travelledTo;
  screen->travel = [&travelledTo](const std::string& scene) { travelledTo = scene; };
  auto* controls = world->FindObjectOfType<SelectionControls>();
  ASSERT_TRUE(controls && controls->picker);
  PracticePicker& picker = *controls->picker;
  EXPECT_FALSE(Shown(screen->PracticeLevelButton));  // no song chosen yet
  Card("Level01")->SelectThis();
  world->Step();
  ASSERT_TRUE(Shown(screen->PracticeLevelButton));
  ClickOn(*world, screen->PracticeLevelButton->GetComponent<Button>());
  ASSERT_TRUE(picker.showing());
  EXPECT_TRUE(travelledTo.empty());  // the picker waits for its START
  EXPECT_TRUE(controls->OverlayOpen());
  EXPECT_EQ(picker.speed(), kPickerFirstSpeed);
  // Keys step the bars (the list under it hears none of them), the buttons choose the speed and the loop.
  Press(KeyCode::Right);
  Press(KeyCode::Right);
  Press(KeyCode::Left);
  EXPECT_EQ(picker.bar(), 1);
  ClickOn(*world, picker.speedButtons[0]);
  EXPECT_EQ(picker.speed(), 50);
  ClickOn(*world, picker.loopButton);
  EXPECT_TRUE(picker.loop());
  EXPECT_EQ(screen->Selected()->level_id, "Level01");
  ClickOn(*world, picker.startButton);
  EXPECT_FALSE(picker.showing());
  EXPECT_EQ(travelledTo, "Level1");
  ASSERT_TRUE(ActivePractice());
  auto song = ReadPracticeSong(*FindSongByKey("Level01"));
  ASSERT_TRUE(song);
  EXPECT_DOUBLE_EQ(ActivePractice()->from, song->bars[1]);  // the song's second bar
  EXPECT_EQ(ActivePractice()->speed, 50);
  EXPECT_TRUE(ActivePractice()->loop);
  ASSERT_TRUE(ActivePractice()->to);  // its section's end
  EXPECT_GT(*ActivePractice()->to, song->bars[1]);
  ActivePractice().reset();
}

// Where a song's music cannot be made at another tempo (a built-in song on the page), PLAY stands
// alone in the row's middle; with PRACTICE it goes back beside it, neither over the other.
TEST_F(SelectionTest, PlayStandsAloneInTheRowWherePracticeIsNotOfferedAndBesideItWhereItIs) {
  Open();
  Card("Level01")->SelectThis();
  world->Step();
  auto rect = [](GameObject* o) { return o->GetComponent<RectTransform>()->ScreenRect(); };
  const Rect panel = rect(screen->PlayLevelButton->transform().parent()->gameObject());
  screen->ShowPractice(false);
  world->Step();
  EXPECT_TRUE(Shown(screen->PlayLevelButton));
  EXPECT_FALSE(Shown(screen->PracticeLevelButton));
  EXPECT_NEAR(rect(screen->PlayLevelButton).Center().x, panel.Center().x, 0.5f);
  screen->ShowPractice(true);
  world->Step();
  ASSERT_TRUE(Shown(screen->PracticeLevelButton));
  const Rect play = rect(screen->PlayLevelButton), practice = rect(screen->PracticeLevelButton);
  EXPECT_LE(play.x + play.w, practice.x);
  EXPECT_NEAR(play.Center().x + practice.Center().x, 2 * panel.Center().x, 0.5f);
}

TEST_F(SelectionTest, ThePickerStepsSectionsAndStaysInsideTheSongAndEscapeClosesIt) {
  Open();
  Card("Level01")->SelectThis();
  world->Step();
  auto* controls = world->FindObjectOfType<SelectionControls>();
  PracticePicker& picker = *controls->picker;
  ASSERT_TRUE(picker.Open(*FindSongByKey("Level01")));
  auto song = ReadPracticeSong(*FindSongByKey("Level01"));
  ASSERT_TRUE(song && song->sections.size() > 2);
  const int second = song->sections[1].bar - 1;
  picker.StepBar(-3);
  EXPECT_EQ(picker.bar(), 0);  // never before the first bar
  picker.StepSection(1);
  EXPECT_EQ(picker.bar(), second);
  picker.StepBar(1);
  picker.StepSection(-1);
  EXPECT_EQ(picker.bar(), second);  // back to the start of the section it is in
  picker.StepSection(-1);
  EXPECT_EQ(picker.bar(), 0);
  picker.SetBar(100000);
  const int last = picker.bar();
  EXPECT_LT(picker.Chosen().from, 156);  // before the song's goal
  picker.StepSection(1);
  EXPECT_EQ(picker.bar(), last);
  // The bar dragged along the progress bar is the bar chosen.
  picker.barSlider->SetValue(3);
  EXPECT_EQ(picker.bar(), 3);
  Press(KeyCode::Escape);
  EXPECT_FALSE(picker.showing());
  EXPECT_FALSE(NoticeCard::AnyShowing());  // the Escape that closed it asks nothing of the list
  EXPECT_FALSE(ActivePractice());
}

}  // namespace
}  // namespace glyph
