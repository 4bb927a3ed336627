// notices.cpp: the notice scene and the save-problem banner.
#include "game/display/notices.h"

#include "engine/render.h"
#include "engine/transform.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/pictures/hud_sprites.h"
#include "game/display/ui_kit.h"
#include "game/progress/player_data.h"

namespace glyph {

using C = HudColors;

void BuildNoticeScene(World& world, const std::string& title, const std::string& message) {
  RegisterHudSprites();
  GameObject* cameraObject = world.CreateObject("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->AddComponent<Camera>()->backgroundColor = Color::FromHex(0x0b0d1c);
  GameObject* canvas = world.CreateObject("NoticeCanvas");
  canvas->AddComponent<Canvas>();
  Transform* top = &canvas->transform();
  Label(world, top, "Title", title, {0.5f, 0.5f}, {0, 60}, {1100, 70}, 48, C::Gold, true);
  Label(world, top, "Message", message, {0.5f, 0.5f}, {0, -20}, {1200, 60}, 22, C::Ink);
}

bool SaveProblemBanner::showing() const { return canvas_ && canvas_->activeSelf(); }

void SaveProblemBanner::Update() {
  PlayerData* data = PlayerData::Instance;
  const bool failing = data && data->saveFailing();
  if (failing && !canvas_) {
    RegisterHudSprites();
    // Under the kept object, so it stays up across scene changes; above every scene's own canvas.
    canvas_ = world().CreateObject("SaveProblemCanvas", &transform());
    canvas_->AddComponent<Canvas>()->sortingOrder = 100;
    GameObject* band = UiBand(world(), &canvas_->transform(), "Band", 1, 40);
    AddImage(*band, kHudFlat, {0.35f, 0.05f, 0.08f, 0.9f});
    line = AddText(*UiStretch(world(), &band->transform(), "Line"), "", 18, C::Ink, TextAnchor::MiddleCenter, true);
  }
  if (!canvas_) return;
  if (failing) line->text = std::string(kLine) + ": " + data->saveError;
  if (canvas_->activeSelf() != failing) canvas_->SetActive(failing);
}

}  // namespace glyph
