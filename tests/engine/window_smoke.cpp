// window_smoke.cpp: opens the desktop back end (a real SDL window, run under a virtual display by
// the window test), draws a frame of road, block, button and text, feeds SDL events through the
// back end, saves a screenshot read back from the window and checks its pixels.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL.h>

#include "engine/audio.h"
#include "engine/backend.h"
#include "engine/folders.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/textures.h"
#include "engine/ui.h"
#include "engine/world.h"

using namespace glyph;

namespace {
// Builds a small scene in a real window, steps it with injected input, then compares single pixels
// of the saved picture with the colours and positions the scene was given. Each result goes
// through Check, which counts into the two globals and lets the run go on, so one run reports
// several failures. The exit status is 2 for bad arguments or folders, 1 for no window or a failed
// check, and 0 otherwise. Layout numbers and sampled pixels depend on each other and on a 1280×720
// window, so they must change together.
int g_failures = 0, g_passes = 0;
void Check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
  ++(ok ? g_passes : g_failures);
}

void PushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  // SDL copies the event into its queue, so the local may go out of scope before the back end
  // polls it.
  SDL_PushEvent(&e);
}

void PushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  // Only the keycode is filled in; the scancode and modifiers stay zero, so the back end has to
  // map keys by keycode for these events to count.
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SCREENSHOT.png\n", argv[0]);
    return 2;
  }
  if (Status folders = Folders::Configure(argc, argv); !folders) {
    std::fprintf(stderr, "%s\n", folders.message().c_str());
    return 2;
  }
  // Must exist before the back end is made, so that the audio message logged during start-up is
  // captured for the check below.
  LogCapture log;
  auto backend = MakeSdlBackend({});
  if (!backend) {
    std::fprintf(stderr, "no window: %s\n", backend.message().c_str());
    return 1;
  }
  World world(std::move(backend.value()));
  Check(std::string(world.backend().name()) == "sdl", "the SDL back end runs");
  std::printf("audio: %s\n", world.backend().audio().real() ? "sound card" : "simulated clock");
  if (!world.backend().audio().real()) Check(log.Contains(LogLevel::Info, "no audio device"), "the simulated clock is announced");

  // A striped road texture made in code, tiled down the road.
  TextureImage stripes;
  stripes.width = 64;
  stripes.height = 64;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // The light stripe covers columns 29 to 35 and rows 0 to 39; the 24 dark rows below it leave
      // gaps between the dashes when the texture repeats.
      bool line = x > 28 && x < 36 && y < 40;
      uint8_t g = line ? 230 : 70;
      stripes.rgba.insert(stripes.rgba.end(), {g, g, static_cast<uint8_t>(line ? 230 : 80), 255});
    }
  Textures::RegisterImage("smoke-road", stripes);

  GameObject* camObj = world.CreateObject("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform().localPosition = {0, 3, -6};
  camObj->transform().localRotation = Quat::Euler({15, 0, 0});
  auto* cam = camObj->AddComponent<Camera>();
  cam->backgroundColor = Color{0.1f, 0.1f, 0.25f};
  GameObject* road = world.CreateObject("road");
  road->transform().localPosition = {0, 0, 30};
  auto* roadSprite = road->AddComponent<SpriteRenderer>();
  roadSprite->sprite = {"smoke-road"};
  roadSprite->facing = SpriteRenderer::Facing::Ground;
  roadSprite->size = {4, 60};
  roadSprite->strips = 24;
  roadSprite->columns = 4;
  // Ten repeats over a length of 60 give one dash every 6 units.
  roadSprite->textureScale = {1, 10};
  roadSprite->sortingOrder = -10;
  GameObject* block = world.CreateObject("block");
  block->transform().localPosition = {0, 1, 10};
  auto* blockSprite = block->AddComponent<SpriteRenderer>();
  blockSprite->size = {2, 2};
  blockSprite->color = Color{1, 0, 0};

  GameObject* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* title = world.CreateObject("Title", &canvas->transform());
  auto* trt = title->AddComponent<RectTransform>();
  // Anchor and pivot are both top centre, so on a 1280 wide canvas the 900×80 box spans x 190 to
  // 1090 and, 30 below the top edge, y 30 to 110. The glyph count at the end scans exactly this
  // box.
  trt->anchorMin = trt->anchorMax = {0.5f, 1};
  trt->pivot = {0.5f, 1};
  trt->anchoredPosition = {0, -30};
  trt->sizeDelta = {900, 80};
  auto* text = title->AddComponent<Text>();
  text->text = "Glyph Runner: window";
  text->fontSize = 44;
  text->bold = true;
  text->alignment = TextAnchor::MiddleCenter;
  GameObject* buttonObj = world.CreateObject("Button", &canvas->transform());
  auto* brt = buttonObj->AddComponent<RectTransform>();
  // Anchored bottom left with y up: the button covers x 40 to 280 and 40 to 120 above the bottom
  // edge, which is rows 600 to 680 of the picture. The click at (160, 640) is its centre.
  brt->anchorMin = brt->anchorMax = {0, 0};
  brt->pivot = {0, 0};
  brt->anchoredPosition = {40, 40};
  brt->sizeDelta = {240, 80};
  buttonObj->AddComponent<Image>()->color = Color{0.2f, 0.7f, 0.3f};
  auto* button = buttonObj->AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  GameObject* label = world.CreateObject("Label", &buttonObj->transform());
  label->AddComponent<RectTransform>()->Stretch();
  auto* ltext = label->AddComponent<Text>();
  ltext->text = "Play";
  ltext->fontSize = 32;
  ltext->alignment = TextAnchor::MiddleCenter;

  // Events through SDL's queue: a click on the button (bottom left, y down on screen) and keys.
  world.Step();
  PushMouse(SDL_MOUSEBUTTONDOWN, 160, 720 - 80);
  PushMouse(SDL_MOUSEBUTTONUP, 160, 720 - 80);
  PushKey(SDLK_KP_5);
  PushKey(SDLK_3);
  world.Step();
  Check(clicks == 1, "a mouse click reaches the button");
  // Read straight after the step that delivered the events, before more frames run, because
  // GetKeyDown reports the press and not a held key.
  Check(Input::GetKeyDown(KeyCode::Keypad5) && Input::GetKeyDown(KeyCode::Alpha3), "keypad and number keys arrive");
  world.RunFrames(3);

  std::string out = argv[1];
  Status saved = world.SaveScreenshot(out);
  Check(saved.ok(), "screenshot saved" + (saved.ok() ? std::string() : ": " + saved.message()));
  auto image = LoadPng(out);
  Check(image.ok(), "the screenshot is a PNG");
  if (image.ok()) {
    Check(image->width == 1280 && image->height == 720, "1280×720");
    Vec3 b = cam->WorldToScreenPoint({0, 1, 10});
    // The projected y is used as a row without flipping, so this relies on WorldToScreenPoint
    // counting down from the top as the image does.
    const uint8_t* p = image->Pixel(static_cast<int>(b.x), static_cast<int>(b.y));
    Check(p[0] > 230 && p[1] < 30 && p[2] < 30, "the block is red");
    const uint8_t* sky = image->Pixel(10, 300);
    // The background of 0.1 red and 0.25 blue comes to about 26 and 64 out of 255; the limits
    // leave room for rounding.
    Check(sky[0] < 35 && sky[2] > 50 && sky[2] < 75, "the sky has the camera's colour");
    // Half a unit inside the left edge of the 4 wide road, clear of the centre stripe, so the dark
    // value 70 is expected.
    Vec3 r = cam->WorldToScreenPoint({-1.5f, 0, 4});
    const uint8_t* g = image->Pixel(static_cast<int>(r.x), static_cast<int>(r.y));
    Check(g[0] > 50 && g[0] < 90, "the road is textured grey");
    // Near the button's lower left corner, away from the centred label whose glyphs would spoil
    // the colour.
    const uint8_t* btn = image->Pixel(60, 720 - 60);
    Check(btn[1] > 150 && btn[0] < 80, "the button is green");
    int white = 0;
    for (int y = 30; y < 110; ++y)
      for (int x = 190; x < 1090; ++x) white += image->Pixel(x, y)[0] > 200 && image->Pixel(x, y)[2] > 200;
    // Bright red and blue together rule out the dark background, so only glyph pixels count; 400
    // is under 1% of the 72000 scanned.
    Check(white > 400, "the title's glyphs are drawn");
  }
  std::printf("window checks: %d passed, %d failed\n", g_passes, g_failures);
  return g_failures == 0 ? 0 : 1;
}
