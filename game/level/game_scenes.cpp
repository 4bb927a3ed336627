// game_scenes.cpp: the songs' game scenes: settings, the road, the level and the song's audio.
#include "game/level/game_scenes.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "engine/audio.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "game/obstacles/follow_along_road.h"
#include "game/level/level_generator.h"
#include "game/core/level_limits.h"
#include "game/level/level_store.h"
#include "game/obstacles/obstacle_appearance.h"
#include "game/obstacles/obstacle_catalogue.h"
#include "game/obstacles/obstacles_manager.h"
#include "game/pictures/shape_sprites.h"
#include "game/song/song_music.h"
#include "game/core/practice.h"

namespace glyph {
namespace {

// How far ahead of the figure obstacles and coins make their entrance.
constexpr float kObstacleZoneAhead = 40;  // as far as the occluder reveals road objects
constexpr float kCoinZoneAhead = 26;

std::atomic<bool> g_loadAudio{true};

// A function-local static, made at the first call, so a dresser added while another file's globals
// are being constructed still finds the list ready.
std::vector<GameSceneDresser>& Dressers() {
  static std::vector<GameSceneDresser> dressers;
  return dressers;
}

// Turns line numbers into five flags: Lines({0, 4}) gives true, false, false, false, true. The
// numbers are used as indexes unchecked, so each must be 0 to 4.
std::array<bool, 5> Lines(std::initializer_list<int> on) {
  std::array<bool, 5> out{};
  for (int line : on) out[static_cast<size_t>(line)] = true;
  return out;
}

GameObject* AddZone(World& world, Transform* parent, const char* name, float ahead, bool coins) {
  GameObject* zone = world.CreateObject(name, parent);
  auto* box = zone->AddComponent<BoxCollider>();
  box->isTrigger = true;
  // From just behind the figure to `ahead` in front of it: what lies inside at the start enters
  // at once, what lies beyond enters as the zone reaches it.
  box->size = {kRoadWidth + 4, 8, ahead + 2};
  // With ahead = 40 the box is 42 long and centred at 19, so it spans z -2 to 40 from its parent;
  // a change to the size's + 2 needs the - 1 here changed with it.
  box->center = {0, 2, ahead / 2 - 1};
  zone->AddComponent<Rigidbody>();
  if (coins) zone->AddComponent<CoinAppearance>();
  else zone->AddComponent<ObstacleAppearance>();
  return zone;
}

// The road: a long dark strip with bright edges and a faint band every second of the song.
void BuildRoad(World& world, float length) {
  // BuildGameScene passes the goal's distance plus 60, so a goal at the time limit still fits
  // under the + 80 cap. A custom goal comes without the level file's time limits, so this clamp is
  // what bounds the strips and bands made below.
  length = std::clamp(length, 20.0f, static_cast<float>(GameConstants::PlayerSpeed * kMaxLevelSeconds) + 80.0f);
  GameObject* road = world.CreateObject("Road");
  auto* surface = road->AddComponent<MeshRenderer>();
  surface->mesh = Mesh::GroundPlane(kRoadWidth, length, std::max(8, static_cast<int>(length / 8)));
  surface->color = Color::FromHex(0x1b1f3a);
  surface->sortingOrder = -100;
  // The strip is centred on its object, so this runs it from z = -10 to length - 10: 260 units are
  // centred at 120 and reach from -10 to 250. The edges and bands are children and count from that
  // centre.
  road->transform().localPosition = {0, 0, length / 2 - 10};
  for (float side : {-1.0f, 1.0f}) {
    GameObject* edge = world.CreateObject(side < 0 ? "Left Edge" : "Right Edge", &road->transform());
    auto* r = edge->AddComponent<SpriteRenderer>();
    r->facing = SpriteRenderer::Facing::Ground;
    r->size = {0.14f, length};
    r->strips = std::max(8, static_cast<int>(length / 8));
    r->color = Color::FromHex(0x6fd3ff);
    r->sortingOrder = -90;
    edge->transform().localPosition = {side * (kRoadWidth / 2 - 0.07f), 0.005f, 0};
  }
  // Counted, not accumulated: a float that stops growing would lay bands for ever. The level limits
  // bound the road, so the count is bounded too.
  const int bands = static_cast<int>(std::ceil((length - 10) / GameConstants::PlayerSpeed)) - 1;
  // Starts at 1, so no band lies at z = 0, and the count stops short of the road's far end: were
  // PlayerSpeed 10 and the road to end at 250, it would be 25 - 1 = 24, the last band at 240.
  for (int i = 1; i <= bands; ++i) {
    const float z = GameConstants::PlayerSpeed * static_cast<float>(i);
    GameObject* band = world.CreateObject("Beat Band", &road->transform());
    auto* r = band->AddComponent<SpriteRenderer>();
    r->facing = SpriteRenderer::Facing::Ground;
    r->size = {kRoadWidth - 0.3f, 0.08f};
    r->color = Color(0.45f, 0.5f, 0.9f, 0.35f);
    r->sortingOrder = -95;
    band->transform().localPosition = {0, 0.004f, z - (length / 2 - 10)};
  }
}

}  // namespace

// `entry` wins, then the table's song for this scene; an unknown scene name falls back to the
// table's first song, so there is a reference to return in each case. That needs a song table with
// at least one entry.
const SongEntry& GameSceneSettings::song() const {
  if (this->entry) return *this->entry;
  const SongEntry* entry = FindSongByScene(scene);
  return entry ? *entry : SongTable().front();
}

const std::vector<GameSceneSettings>& GameSceneTable() {
  static const std::vector<GameSceneSettings> scenes{
      {"Level1", NoteTab::Medium, Lines({0, 1, 2, 3, 4}), Lines({4}), FILTER_MODE::SELECTED,
       {Color::FromHex(0x4fc3f7), Color::FromHex(0xffd54f), Color::FromHex(0xf06292)}, false, 0},
      {"Level2", NoteTab::Hard, Lines({0, 1, 2, 3, 4}), Lines({0}), FILTER_MODE::SELECTED,
       {Color::FromHex(0x81c784), Color::FromHex(0xba68c8), Color::FromHex(0xffb74d), Color::FromHex(0x4dd0e1)},
       false, 0},
      {"Level3", NoteTab::Expert, Lines({0, 1, 2, 3, 4}), Lines({0}), FILTER_MODE::SELECTED,
       {Color::FromHex(0xff8a65), Color::FromHex(0x7986cb), Color::FromHex(0xaed581), Color::FromHex(0xf48fb1),
        Color::FromHex(0xfff176)},
       false, 0},
      {"Level4", NoteTab::Medium, Lines({0, 1, 2, 3, 4}), Lines({4}), FILTER_MODE::SELECTED,
       {Color::FromHex(0x9fa8da), Color::FromHex(0xffcc80), Color::FromHex(0x80cbc4)}, false, 0},
      {"Level5", NoteTab::Hard, Lines({0, 1, 2, 3, 4}), Lines({0}), FILTER_MODE::SELECTED,
       {Color::FromHex(0xffab40), Color::FromHex(0xce93d8), Color::FromHex(0x69f0ae), Color::FromHex(0xff8a80)},
       false, 0},
      {"Level6", NoteTab::Expert, Lines({0, 1, 2, 3, 4}), Lines({0}), FILTER_MODE::SELECTED,
       {Color::FromHex(0xffd740), Color::FromHex(0xff5252), Color::FromHex(0x40c4ff), Color::FromHex(0xb2ff59),
        Color::FromHex(0xea80fc)},
       false, 0},
  };
  return scenes;
}

const GameSceneSettings* FindGameScene(std::string_view scene) {
  for (const auto& s : GameSceneTable())
    if (s.scene == scene) return &s;
  return nullptr;
}

// Dressers run in the order they were added, once for each scene built after that; one added twice
// runs twice. Don't add one from inside a dresser: BuildGameScene is walking this vector then, and
// push_back may move its elements.
void AddGameSceneDresser(GameSceneDresser dresser) { Dressers().push_back(std::move(dresser)); }

void SetGameSceneAudio(bool load) { g_loadAudio = load; }
bool GameSceneAudio() { return g_loadAudio; }

// A song without a music name uses its key; songs that share a music name share one clip.
std::string SongClipName(const SongEntry& song) { return "Songs/" + (song.music.empty() ? song.key : song.music); }

Status LoadGameSceneMusic(const SongEntry& song, const std::filesystem::path& cacheDir,
                          const std::function<void(float)>& progress) {
  SongMusicRequest request;
  request.midiFile = Folders::StreamingAssetsPath() / song.midiFile;
  request.clipName = SongClipName(song);
  request.cacheDir = cacheDir;
  request.progress = progress;
  AskForPracticeMusic(request, song);
  auto music = LoadSongMusic(request);
  if (!music) return music.error();
  return {};
}

std::string PracticeClipName(const SongEntry& song, int speed) { return SongClipName(song) + "@" + std::to_string(speed); }

// Must choose by the same test as AskForPracticeMusic, speed 100 counting as no practice. If the
// two differed, BuildGameScene would look for a clip under a name that the preparation did not
// load.
std::string GameSceneClipName(const SongEntry& song) {
  const std::optional<PracticeSettings>& practice = ActivePractice();
  return practice && practice->speed != 100 ? PracticeClipName(song, practice->speed) : SongClipName(song);
}

// Changes the name and the tempo together: "Songs/a" at speed 75 becomes "Songs/a@75" with
// tempoPercent 75. Were only the tempo changed, the slowed music would be asked for under the
// song's usual name.
void AskForPracticeMusic(SongMusicRequest& request, const SongEntry& song) {
  const std::optional<PracticeSettings>& practice = ActivePractice();
  if (!practice || practice->speed == 100) return;
  request.clipName = PracticeClipName(song, practice->speed);
  request.render.tempoPercent = practice->speed;
}

// The generator places nothing until its Start, so the caller still has time after this returns to
// fill in the settings, the level and the audio source.
LevelGenerator* AddLevelGenerator(World& world, GameObject* parent, GameObject* worldParent) {
  RegisterShapeSprites();
  auto* catalogue = parent->AddComponent<ObstaclesManager>();
  catalogue->ObstaclesPrefas = ObstaclesTemplates();
  auto* generator = parent->AddComponent<LevelGenerator>();
  generator->MyObstaclesManager = catalogue;
  generator->Goal = GoalTemplate();
  generator->WorldParent = &worldParent->transform();
  (void)world;
  return generator;
}

void ApplySettings(LevelGenerator& generator, const GameSceneSettings& settings) {
  const SongEntry& song = settings.song();
  generator.fileName = song.midiFile;
  generator.levelFileName = song.levelFile;
  generator.DifficultyLevel = settings.tab;
  generator.LevelFilterMode = settings.filter;
  for (int line = 0; line < 5; ++line) generator.SetLine(line, settings.lines[static_cast<size_t>(line)]);
  generator.is_coin_0 = settings.coins[0];
  generator.is_coin_1 = settings.coins[1];
  generator.is_coin_2 = settings.coins[2];
  generator.is_coin_3 = settings.coins[3];
  generator.is_coin_4 = settings.coins[4];
  generator.obstacleColors = settings.obstacleColors;
  generator.UseCustomGoalPosition = settings.useCustomGoal;
  generator.custom_goalPosition = settings.customGoal;
}

GameSceneContext BuildGameScene(World& world, const GameSceneSettings& settings) {
  GameSceneContext context;
  context.settings = &settings;
  const SongEntry& song = settings.song();

  // The run's controllers are the run's own: its dresser puts them on this object.
  context.runObject = world.CreateObject("GameController");

  GameObject* cameraObject = world.CreateObject("Main Camera");
  cameraObject->tag = "MainCamera";
  context.camera = cameraObject->AddComponent<Camera>();
  context.camera->fieldOfView = 60;
  context.camera->backgroundColor = Color::FromHex(0x0b0d1c);
  cameraObject->transform().localPosition = {0, 3.4f, -6.5f};
  cameraObject->transform().localRotation = Quat::Euler({12, 0, 0});

  context.level = world.CreateObject("Level");
  context.worldParent = world.CreateObject("World");
  context.generator = AddLevelGenerator(world, context.level, context.worldParent);
  ApplySettings(*context.generator, settings);
  auto* player = context.level->AddComponent<AudioSource>();
  player->isSongClock = true;
  context.generator->MyAudioSource = player;
  // Only looks the clip up; the scene's preparation must have loaded it, under the same practice
  // speed, since the speed is part of the name.
  context.generator->LevelSong = AudioClip::Find(GameSceneClipName(song));
  if (!context.generator->LevelSong && g_loadAudio)
    Log::Warning("The song of " + settings.scene + " is not loaded: the run plays in silence");

  float length = 200;
  if (auto level = Resources::Load<LevelData>(LevelResourceName(song.levelFile))) {
    // The entries are copied, so SynchWithLevel can change shapes and skip marks without touching
    // the loaded record; the notes behind them are shared pointers and stay common to both.
    context.generator->Level = *level;
    const int goal = context.generator->GoalEntryIndex();
    if (goal >= 0) length = LevelGenerator::GetZPosition(level->Obstacles[static_cast<size_t>(goal)].note_data->timeAppear);
  } else {
    Log::Error("No level record " + LevelResourceName(song.levelFile) + " for " + settings.scene +
               " (are the shipped levels registered?)");
  }
  if (settings.useCustomGoal) length = settings.customGoal;
  BuildRoad(world, length + 60);

  context.appearanceZones = world.CreateObject("Appearance Zones");
  context.appearanceZones->AddComponent<FollowAlongRoad>();
  AddZone(world, &context.appearanceZones->transform(), "Obstacle Zone", kObstacleZoneAhead, false);
  AddZone(world, &context.appearanceZones->transform(), "Coin Zone", kCoinZoneAhead, true);

  // Last, so that a dresser finds each field of the context set. It gets the context by reference,
  // and what it changes there goes to the caller.
  for (const GameSceneDresser& dress : Dressers()) dress(world, context);
  return context;
}

// Uses the generator's own placement rules, so what is counted is what a whole run would place.
// Coins don't count: a level of three entries whose middle one is a coin is refused, as the first
// and last are not placed.
Status CheckGameSceneLevel(const GameSceneSettings& settings) {
  const SongEntry& song = settings.song();
  auto level = Resources::Load<LevelData>(LevelResourceName(song.levelFile));
  if (!level) {
    const std::string why = ShippedLevelError(song.levelFile);
    return MakeError(why.empty() ? "no level " + song.levelFile + " (the level file is missing from Resources/Levels)"
                                 : why);
  }
  // A level that places nothing to draw would be cleared PERFECT by standing still.
  if (ObstaclesPlaced(*level, settings.lines, settings.filter, settings.useCustomGoal) == 0)
    return MakeError("the level " + song.levelFile + " places no obstacle on the scene's lines (" +
                     std::to_string(level->Obstacles.size()) + " entries): nothing to play");
  return {};
}

// The callbacks below keep a pointer to the settings and run later, so settings held in a local
// variable or a temporary would be gone by then.
SceneDefinition GameSceneDefinition(const GameSceneSettings& settings) {
  SceneDefinition scene;
  scene.name = settings.scene;
  const GameSceneSettings* s = &settings;  // the table lives for the whole program
  scene.check = [s] { return CheckGameSceneLevel(*s); };
  scene.build = [s](World& world) { BuildGameScene(world, *s); };
  scene.prepare = [s](const std::function<void(float)>& progress) {
    if (!g_loadAudio) {
      progress(1);
      return;
    }
    Status loaded = LoadGameSceneMusic(s->song(), {}, progress);
    // prepare returns nothing, so a failure goes to the log alone, and a build after it finds no
    // clip and leaves the run silent. A load cut short by cancelling is not reported as an error.
    if (!loaded && !SceneManager::PreparationCancelled())
      Log::Error("The song of " + s->scene + " could not be loaded: " + loaded.message());
  };
  return scene;
}

// The levels are registered along with the scenes because each scene's check and build read its
// level from Resources. RegisterShapeSprites runs again in AddLevelGenerator, so it has to stay
// repeatable.
void RegisterGameScenes() {
  RegisterShapeSprites();
  RegisterShippedLevels();
  for (const GameSceneSettings& settings : GameSceneTable()) SceneManager::Register(GameSceneDefinition(settings));
}

}  // namespace glyph
