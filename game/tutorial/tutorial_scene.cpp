// tutorial_scene.cpp: the tutorial's road, panels and track.
#include "game/tutorial/tutorial_scene.h"

#include "engine/audio.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/resources.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/pictures/hud_sprites.h"
#include "game/display/card_layout.h"
#include "game/display/ui_kit.h"
#include "game/obstacles/enemy_tag.h"
#include "game/level/game_scenes.h"
#include "game/level/level_generator.h"
#include "game/level/level_store.h"
#include "game/obstacles/obstacle_catalogue.h"
#include "game/pictures/shape_sprites.h"
#include "game/pictures/shape_glyphs.h"
#include "game/core/pause_controller.h"
#include "game/shell/scene_names.h"
#include "game/song/song_music.h"
#include "game/tutorial/tutorial_controller.h"

namespace glyph {
namespace {

using C = HudColors;

// What each panel teaches, in order: starting, drawing, a wrong shape, coins.
struct PanelText {
  const char* title;
  std::string body;
  SHAPE picture;  // a pattern on the dots beside the words; COIN shows a coin
  bool picturePattern;
  const char* sprite = nullptr;  // a picture of its own instead (the start's play sign)
};
const PanelText kPanels[] = {
    {"Click to run", "Click or press Space to start.\nThe music plays and your figure runs\ndown the road.",
     SHAPE::COIN, false, kHudPlay},
    {"Draw the gate's shape",
     "Before you reach a gate, draw its shape on the dots:\ndrag across them with the mouse, or hold\nthe keys "
     "shown on the dots together and let go.",
     SHAPE::HORIZONTAL_LINE, true},
    {"Wrong shape?",
     "Meet a gate in another shape and you go back\nto try it again. In a song it costs one of\nyour " +
         CountWord(GameConstants::StartingLives, false) + " lives.",
     SHAPE::L, true},
    {"Coins", "Run through the coins to collect them.\nCoins buy new songs.", SHAPE::COIN, false},
};

// Built on the first call and kept for the rest of the program, so the reference
// BuildTutorialScene takes from it stays valid after the call.
std::vector<GameSceneSettings>& Settings() {
  static std::vector<GameSceneSettings> s = [] {
    GameSceneSettings t;
    t.scene = std::string(kTutorialScene);
    t.lines = {true, true, true, true, true};
    t.filter = FILTER_MODE::NONE;
    t.obstacleColors = {Color::FromHex(0x4fc3f7), Color::FromHex(0x81c784), Color::FromHex(0xffd54f)};
    t.entry = &TutorialSong();
    return std::vector<GameSceneSettings>{t};
  }();
  return s;
}

// A trigger box across the road. Its depth of 0.6 reaches 0.3 before and after z, its height runs
// from -1 to 5, and the extra 4 of width extends it 2 units past each edge of the road.
GameObject* Zone(World& w, Transform* parent, const std::string& name, float z) {
  GameObject* zone = w.CreateObject(name, parent);
  zone->transform().SetPosition({0, 0, z});
  auto* box = zone->AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = {kRoadWidth + 4, 6, 0.6f};
  box->center = {0, 2, 0};
  return zone;
}

// Every gate the generator placed gets its marker and a reset point behind it.
class TutorialRoad : public Component {
 public:
  LevelGenerator* generator = nullptr;
  // Reads SpawnedItems once, so the generator must have placed its gates before this Start runs; a
  // gate added later gets no marker.
  void Start() override {
    if (!generator) return;
    const float behind = TheTutorialLayout().resetBehind;
    for (Ref<GameObject>& item : generator->SpawnedItems) {
      GameObject* gate = item.get();
      // An entry may no longer point to a live object.
      if (!gate) continue;
      auto* tag = gate->GetComponent<EnemyTag>();
      // Coins share the list with the gates but have no wrong shape to fail on, so they get no
      // reset point.
      if (!tag || tag->Shape == SHAPE::COIN) continue;
      const Vec3 at = gate->transform().position();
      // The point is a sibling of the gate and not its child, so it does not depend on what
      // happens to the gate's object.
      GameObject* point = world().CreateObject("ResetPoint", gate->transform().parent());
      // The figure runs towards larger z, so subtracting puts the point before the gate: a gate at
      // 70 with a distance of 10 resets to 60.
      point->transform().SetPosition({at.x, at.y, at.z - behind});
      gate->AddComponent<TutorialObstacle>()->ResetPoint = &point->transform();
    }
  }
};

GameObject* BuildPanel(World& w, Transform* parent, const PanelText& text, int index) {
  // Below the progress bar and the hearts, above the road's middle and the "Well Done!" of a gate
  // passed, and clear of the drawing panel's NEXT card over the dots' upper left corner.
  GameObject* panel = UiNode(w, parent, "Tutorial " + std::to_string(index), {0.5f, 1}, {0, -146}, {820, 136});
  AddImage(*panel, kHudPanel, {0.05f, 0.06f, 0.16f, 0.94f});
  Transform* p = &panel->transform();
  GameObject* art = UiNode(w, p, "Picture", {0, 0.5f}, {95, 0}, {130, 130});
  if (text.sprite) AddImage(*art, text.sprite, C::Cyan);
  else if (text.picture == SHAPE::COIN) AddImage(*art, kHudCoin, Color::White());
  else AddImage(*art, text.picturePattern ? PatternDotsName(text.picture) : ShapeGlyphName(text.picture), Color::White());
  Text* title = Label(w, p, "Title", text.title, {0, 1}, {490, -34}, {600, 44}, 32, C::Cyan, true, TextAnchor::MiddleLeft);
  Text* body = Label(w, p, "Body", text.body, {0, 1}, {490, -100}, {600, 96}, 22, C::Ink, false, TextAnchor::UpperLeft);
  // Upright: a narrower, taller card under the progress bar, the picture beside the title and the
  // lines below both, drawn smaller where one would not fit.
  title->horizontalOverflow = body->horizontalOverflow = TextOverflow::Shrink;
  PlaceUpright(*panel, {{0.5f, 1}, {0, -288}, {460, 180}});
  PlaceUpright(*art, {{0, 1}, {58, -52}, {72, 72}});
  PlaceUpright(*title->gameObject(), {{0, 1}, {280, -52}, {330, 44}, {0.5f, 0.5f}, 28});
  PlaceUpright(*body->gameObject(), {{0, 1}, {230, -136}, {424, 84}, {0.5f, 0.5f}, 19});
  return panel;
}

void BuildTutorialScene(World& w) {
  RegisterShapeGlyphs();
  GameSceneContext context = BuildGameScene(w, Settings().front());
  if (context.generator) context.generator->loopSong = true;
  const TutorialLayout& layout = TheTutorialLayout();

  GameObject* canvas = w.CreateObject("TutorialCanvas");
  GameCanvas(*canvas, 40);  // above the HUD and the dots, below pause
  Transform* top = &canvas->transform();
  auto* controller = canvas->AddComponent<TutorialController>();
  int index = 0;
  for (const PanelText& text : kPanels) controller->Tutorials.push_back(BuildPanel(w, top, text, index++));

  GameObject* fade = UiStretch(w, top, "FadePanel");
  AddImage(*fade, kHudFlat, {0.01f, 0.01f, 0.04f, 0.9f}, true);
  controller->FadePanel = fade;
  Text* retry = Label(w, &fade->transform(), "Retry", "Back a little: try that gate again", {0.5f, 0.5f}, {0, 0},
                      {1000, 60}, 40, C::Ink, true);
  Text* finish = Label(w, &fade->transform(), "Finish", "Well done! Now the first song: Divevidav", {0.5f, 0.5f},
                       {0, 0}, {1000, 60}, 40, C::Gold, true);
  for (Text* note : {retry, finish}) {
    note->horizontalOverflow = TextOverflow::Shrink;
    PlaceUpright(*note->gameObject(), {{0.5f, 0.5f}, {0, 0}, {440, 60}, {0.5f, 0.5f}, 30});
  }
  controller->fadeRetryNote = retry->gameObject();
  controller->fadeFinishNote = finish->gameObject();
  fade->SetActive(false);
  controller->pause = w.FindObjectOfType<PauseController>(true);  // the run's, on its controller's object

  GameObject* zones = w.CreateObject("Tutorial Zones");
  for (const auto& z : layout.zones)
    Zone(w, &zones->transform(), "DisplayTutorial " + std::to_string(z.panel), z.z)->AddComponent<DisplayTutorial>()->tutorial = z.panel;
  Zone(w, &zones->transform(), "FinishTutorial", layout.finishZ)->AddComponent<FinishTutorial>();
  zones->AddComponent<TutorialRoad>()->generator = context.generator;
}

}  // namespace

// The one source of the road's distances: TutorialLevel turns the obstacles into level entries,
// BuildTutorialScene places the zones, and TutorialRoad takes resetBehind. Moving a gate here
// moves it everywhere, but its panel's zone must be moved by hand to keep the spacing below.
const TutorialLayout& TheTutorialLayout() {
  // The figure starts in the vertical line, so the first gate asks for another shape. Each
  // panel's zone stands at least 39 units after the one before (a panel's 5.5 s timer, at
  // 7 units a second, is over by then) and at least 4 s of running before what it explains.
  static const TutorialLayout layout{
      {{0, 0}, {39, 1}, {98, 2}, {147, 3}},
      {{70, SHAPE::HORIZONTAL_LINE}, {91, SHAPE::VERTICAL_LINE}, {133, SHAPE::L},
       {175, SHAPE::COIN}, {182, SHAPE::COIN}, {189, SHAPE::COIN}, {210, SHAPE::DIAGONAL_LINE}},
      231, 252, 10};
  // Panel 1 shows at 39 and its gate stands at 70, so the player has 31 units, about 4.4 s, to
  // read it. The finish zone at 231 comes 21 units, or 3 s, before the goal at 252.
  return layout;
}

LevelData TutorialLevel() {
  const TutorialLayout& layout = TheTutorialLayout();
  LevelData level;
  int order = 0;
  auto add = [&level, &order](float z, SHAPE shape) {
    ObstacleData entry;
    // The level stores times, not distances: at 7 units a second the gate at 70 appears at 10 s.
    entry.note_data->timeAppear = z / GameConstants::PlayerSpeed;
    // The strings are used in turn, 0 to 4 and then 0 again, so entry 7 gets string 2.
    entry.note_data->stringIndex = order % 5;
    entry.note_data->noteOrder = order;
    // order is raised here, after its other uses, so an entry's noteOrder and nodeID are the same
    // number.
    entry.note_data->nodeID = order++;
    entry.Obstacle = shape;
    level.Obstacles.push_back(std::move(entry));
  };
  add(0, SHAPE::VERTICAL_LINE);  // the unplaced first entry
  for (const auto& e : layout.obstacles) add(e.z, e.shape);
  // The seven placed obstacles and the two bounds make nine entries, numbered 0 to 8. The goal at
  // 252 becomes 36 s.
  add(layout.goalZ, SHAPE::VERTICAL_LINE);  // the unplaced last entry: the goal's distance
  return level;
}

// The static object keeps one address for the whole program, which matters because the scene's
// settings hold a pointer to it.
const SongEntry& TutorialSong() {
  static const SongEntry song{"Tutorial", "Tutorial", std::string(kTutorialScene), "Tutorial.mid", "Tutorial",
                              DIFFICULTY_TAG::EASY, LEVEL_BUTTON_STATUS::UNLOCKED, 0};
  return song;
}

RenderOptions TutorialTrackOptions() {
  RenderOptions render;
  render.tailSeconds = 0;
  return render;
}

Status LoadTutorialTrack(const std::filesystem::path& cacheDir, const std::function<void(float)>& progress) {
  const SongEntry& song = TutorialSong();
  SongMusicRequest request;
  request.midiFile = Folders::StreamingAssetsPath() / song.midiFile;
  request.clipName = SongClipName(song);
  request.cacheDir = cacheDir;
  request.render = TutorialTrackOptions();
  request.progress = progress;
  auto music = LoadSongMusic(request);
  if (!music) return music.error();
  return {};
}

SceneDefinition TutorialSceneDefinition() {
  SceneDefinition scene;
  scene.name = std::string(kTutorialScene);
  scene.build = BuildTutorialScene;
  scene.prepare = [](const std::function<void(float)>& progress) {
    Status loaded = LoadTutorialTrack(DefaultSongCacheDir(), progress);
    // A cancelled preparation also returns an error, but that one is expected and stays out of the
    // log. Other failures end here as a log line, since prepare has no result to hand on.
    if (!loaded && !SceneManager::PreparationCancelled())
      Log::Error("The tutorial's track could not be loaded: " + loaded.message());
  };
  return scene;
}

void RegisterTutorialScene() {
  // The level is stored before the scene is registered, so it is already there when the scene can
  // first be asked for. Its resource name is derived from the same levelFile that the song entry
  // carries.
  Resources::Register<LevelData>(LevelResourceName(TutorialSong().levelFile), TutorialLevel());
  SceneManager::Register(TutorialSceneDefinition());
}

}  // namespace glyph
