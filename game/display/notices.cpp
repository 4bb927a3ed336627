// notices.cpp: the notice scene and the save-problem banner.
#include "game/display/notices.h"

#include "engine/input.h"
#include "engine/render.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/display/card_layout.h"
#include "game/display/ui_kit.h"
#include "game/pictures/hud_sprites.h"
#include "game/progress/player_data.h"

namespace glyph {

using C = HudColors;
constexpr Color kNoticeFill{0.16f, 0.05f, 0.09f, 1};

void BuildNoticeScene(World& world, const std::string& title, const std::string& message) {
  RegisterHudSprites();
  GameObject* canvas = FlatScreen(world, "NoticeCanvas", 0x0b0d1c);
  Transform* top = &canvas->transform();
  Label(world, top, "Title", title, {0.5f, 0.5f}, {0, 60}, {1100, 70}, 48, C::Gold, true);
  Label(world, top, "Message", message, {0.5f, 0.5f}, {0, -20}, {1200, 60}, 22, C::Ink);
}

namespace {
int g_cardsShowing = 0;
// The frame in which a card last went down; -1 until then. AnyShowing compares it with the current
// frame, so a screen updated after the card still ignores the key that closed it.
int64_t g_dismissedFrame = -1;
}  // namespace

// The component sits on the root it hides, so Show can bring back the dim and the card together.
// The message label starts empty and is filled at each Show.
NoticeCard* NoticeCard::Build(World& world, Transform* parent, const std::string& title, const std::string& dismiss) {
  RegisterHudSprites();
  // The screen behind is dimmed and the card is opaque: nothing of the list shows through it.
  GameObject* root = UiStretch(world, parent, "NoticeCard");
  Dim(world, &root->transform());
  GameObject* card = FittedCard(world, &root->transform(), {1040, 230}, 0);
  card->GetComponent<Image>()->color = kNoticeFill;
  Label(world, &card->transform(), "Title", title, {0.5f, 0.5f}, {0, 72}, {1000, 44}, 30, C::Red, true);
  auto* notice = root->AddComponent<NoticeCard>();
  notice->message = Label(world, &card->transform(), "Message", "", {0.5f, 0.5f}, {0, -6}, {1000, 110}, 18, C::Ink);
  Label(world, &card->transform(), "Dismiss", dismiss, {0.5f, 0.5f}, {0, -88}, {1000, 24}, 16, C::Dim);
  root->SetActive(false);
  return notice;
}

bool NoticeCard::AnyShowing() { return g_cardsShowing > 0 || g_dismissedFrame == Time::frameCount(); }

bool NoticeCard::showing() const { return gameObject()->activeSelf(); }

// Breaks greedily at spaces: a line of 85 characters takes a word of 4 (85 + 1 + 4 = 90) but not
// one of 5. A word longer than 90 stays whole on its own line. Empty text passes through the loop
// once and gives an empty message.
void NoticeCard::Show(const std::string& text) {
  std::string wrapped, line;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    if (!line.empty() && line.size() + 1 + word.size() > 90) {
      wrapped += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  if (message) message->text = wrapped + line;
  shownFrame_ = Time::frameCount();
  // A card that is already up gets new text but isn't counted a second time, since its dismissal
  // takes away just one.
  if (!showing()) {
    gameObject()->SetActive(true);
    ++g_cardsShowing;
  }
}

void NoticeCard::Update() {
  if (Time::frameCount() == shownFrame_) return;  // the key that asked
  if (!Input::anyKeyDown() && !Input::GetMouseButtonDown(0)) return;
  // An empty onConfirm converts to false, so a plain notice never answers yes.
  const bool yes = onConfirm && (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::Return));
  g_dismissedFrame = Time::frameCount();
  gameObject()->SetActive(false);
  --g_cardsShowing;
  // Called last, when the card is already hidden and uncounted, so a callback that shows a card
  // again finds the state settled.
  if (yes) onConfirm();
}

void NoticeCard::OnDestroy() {
  // A card destroyed while up never reaches Update's decrement; without this, AnyShowing would
  // stay true and keep the keys from later screens.
  if (showing() && g_cardsShowing > 0) --g_cardsShowing;
}

bool SaveProblemBanner::showing() const { return canvas_ && canvas_->activeSelf(); }

void SaveProblemBanner::Update() {
  PlayerData* data = PlayerData::Instance;
  const bool failing = data && data->saveFailing();
  // The canvas is built at the first failure and then kept; later failures just switch it on
  // again. A failing save therefore always has a line to write to below.
  if (failing && !canvas_) {
    RegisterHudSprites();
    // Under the kept object, so it stays up across scene changes; above every scene's own canvas.
    canvas_ = world().CreateObject("SaveProblemCanvas", &transform());
    GameCanvas(*canvas_, 100);
    GameObject* band = UiBand(world(), &canvas_->transform(), "Band", 1, 40);
    AddImage(*band, kHudFlat, {0.35f, 0.05f, 0.08f, 0.9f});
    line = AddText(*UiStretch(world(), &band->transform(), "Line"), "", 18, C::Ink, TextAnchor::MiddleCenter, true);
  }
  if (!canvas_) return;
  if (failing) line->text = std::string(kLine) + ": " + data->saveError;
  if (canvas_->activeSelf() != failing) canvas_->SetActive(failing);
}

}  // namespace glyph
