// run_hud.cpp: the layout of the run's HUD and overlays at the 1280 × 720 reference size.
#include "game/display/run_hud.h"

#include <algorithm>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/display/card_layout.h"
#include "game/display/display_player_rank.h"
#include "game/pictures/hud_sprites.h"
#include "game/display/message_controller.h"
#include "game/display/message_timers.h"
#include "game/display/press_guard.h"
#include "game/display/goal_bar.h"
#include "game/display/run_hud_views.h"
#include "game/display/shape_chart.h"
#include "game/display/ui_kit.h"
#include "game/display/ui_motion.h"
#include "game/display/watch_buttons.h"
#include "game/core/object_pooler.h"
#include "game/core/pause_controller.h"
#include "game/core/run_state.h"
#include "game/audio/sfx.h"
#include "game/display/revive_countdown.h"

namespace glyph {
namespace {

using C = HudColors;
constexpr Vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kCenter{0.5f, 0.5f}, kLeft{0, 0.5f}, kBottom{0.5f, 0};
constexpr float kLastHeartX = -158;  // from the top right: the rightmost heart, clear of the pause button
// Slots are 40 wide, so neighbours stand 12 apart.
constexpr float kHeartStep = 52;

// ---- HUD ----
void BuildScore(World& w, Transform* hud, RunState& run) {
  Label(w, hud, "ScoreLabel", "SCORE", kTopLeft, {130, -30}, {200, 24}, 17, C::Dim, true, TextAnchor::MiddleLeft);
  run.ScoreCounter = Label(w, hud, "Score", "0", kTopLeft, {160, -70}, {260, 56}, 46, C::Ink, true, TextAnchor::MiddleLeft);
  GameObject* coin = UiNode(w, hud, "CoinIcon", kTopLeft, {48, -118}, {30, 30});
  AddImage(*coin, kHudCoin, Color::White());
  run.coinText = Label(w, hud, "Coins", "0", kTopLeft, {164, -118}, {180, 34}, 28, C::Gold, true, TextAnchor::MiddleLeft);
}

// The manager lives on the controller's object, not on the bar, because GameOverTimer looks for it
// there through RunState. One that is already present is reused and just pointed at the new bar.
ProgressManager* BuildProgress(World& w, Transform* hud, GameObject& controllerObject) {
  GameObject* track = UiNode(w, hud, "Progress", kTop, {0, -38}, {440, 14});
  PlaceUpright(*track, {kTop, {0, -168}, {400, 14}});  // under the score and hearts, not between them
  AddImage(*track, kHudPill, {1, 1, 1, 0.14f});
  GameObject* fill = UiStretch(w, &track->transform(), "Fill");
  Image* bar = AddImage(*fill, kHudPill, C::Cyan);
  // A filled image is drawn up to fillAmount of its width, so progress needs no resizing; 0 starts
  // the bar empty.
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  bar->fillOrigin = 0;
  bar->fillAmount = 0;
  GameObject* start = UiNode(w, &track->transform(), "Start", {0, 0.5f}, {0, 0}, {20, 20});
  AddImage(*start, kHudDisc, C::Cyan);
  GameObject* flag = UiNode(w, &track->transform(), "Flag", {1, 0.5f}, {20, 8}, {28, 32});
  AddImage(*flag, kHudFlag, C::Ink);
  auto* progress = controllerObject.GetComponent<ProgressManager>();
  if (!progress) progress = controllerObject.AddComponent<ProgressManager>();
  progress->ProgressBar = bar;
  return progress;
}

}  // namespace

// With a count of 3, index 2 sits at -158, index 1 at -210 and index 0 at -262. The last index
// keeps its place whatever the count.
Vec2 HeartSlotPosition(int index, int count) {
  // The row ends left of the pause button and grows to the left, one slot a life.
  return {kLastHeartX - kHeartStep * static_cast<float>(count - 1 - index), -46};
}

namespace {

void BuildHearts(World& w, Transform* hud, RunState& run) {
  // The list is refilled from the leftmost heart to the rightmost, so index i is the slot
  // HeartSlotPosition gives for i; entries left from an earlier build would shift that.
  run.DisplayedLives.clear();
  const int count = GameConstants::StartingLives;
  for (int i = 0; i < count; ++i) {
    const Vec2 at = HeartSlotPosition(i, count);
    GameObject* slot = UiNode(w, hud, "HeartSlot", kTopRight, at, {40, 40});
    AddImage(*slot, kHudHeartSlot, {1, 1, 1, 0.32f});
    // The heart is a child of its slot and the glow a child of the heart: hiding the heart takes
    // the glow with it and leaves the empty slot to mark the lost life.
    GameObject* heart = UiNode(w, &slot->transform(), "Heart", kCenter, {0, 0}, {40, 40});
    run.DisplayedLives.push_back(AddImage(*heart, kHudHeart, C::Pink));
    GameObject* glow = UiNode(w, &heart->transform(), "HeartGlow", kCenter, {0, 0}, {44, 44});
    AddImage(*glow, kHudHeartGlow, {1.0f, 0.45f, 0.7f, 0.9f});
    auto* pulse = glow->AddComponent<Pulse>();
    pulse->amount = 0.12f;
    // Rates of 0.9, 1.0, 1.1 and so on let the hearts drift out of step instead of beating as one.
    pulse->rate = 0.9f + 0.1f * static_cast<float>(i);
    pulse->gameTime = true;  // still behind the pause panel
  }
}

void BuildCombo(World& w, Transform* hud, RunState& run) {
  GameObject* combo = UiNode(w, hud, "Combo", kLeft, {110, 90}, {200, 130});
  run.ComboTextObj = combo;
  run.ComoboCountText = Label(w, &combo->transform(), "ComboCount", "0", kCenter, {0, 16}, {200, 80}, 68, C::Gold, true);
  Label(w, &combo->transform(), "ComboLabel", "COMBO", kCenter, {0, -38}, {200, 30}, 22, C::Ink, true);
  // The combo starts invisible through its alpha while its object stays active, so the animator
  // beside it can fade the count and the caption together through this one group.
  auto* group = combo->AddComponent<AlphaGroup>();
  group->SetAlpha(0);
  AddComboAnimation(*combo->AddComponent<Animator>(), *group);
}

GameObject* BuildStartPanel(World& w, Transform* hud) {
  GameObject* panel = UiStretch(w, hud, "StartPanel");
  GameObject* shade = UiBand(w, &panel->transform(), "Shade", 0, 300);
  AddImage(*shade, kHudShade, {0.02f, 0.02f, 0.06f, 0.85f});
  auto* view = panel->AddComponent<StartPanelView>();
  // The words stand left of the drawing panel (the lower right third), centred in the road's part.
  constexpr float kLeftOfPanel = -180;
  GameObject* title = UiNode(w, &panel->transform(), "Title", kBottom, {kLeftOfPanel, 170}, {820, 64});
  view->title = AddText(*title, "Click or press Space to start", 40, C::Ink, TextAnchor::MiddleCenter, true);
  // The prompt must stay readable in full, so it shrinks to fit; the song's name, whose length
  // isn't known here, is cut with an ellipsis instead.
  view->title->horizontalOverflow = TextOverflow::Shrink;
  title->AddComponent<Pulse>()->amount = 0.05f;
  view->subtitle = Label(w, &panel->transform(), "Song", "", kBottom, {kLeftOfPanel, 112}, {700, 34}, 26, C::Cyan, true);
  view->subtitle->horizontalOverflow = TextOverflow::Ellipsis;
  Text* hint = Label(w, &panel->transform(), "Hint", "Draw each gate's shape on the dots before you reach it", kBottom,
                     {kLeftOfPanel, 70}, {820, 28}, 19, C::Dim);
  hint->horizontalOverflow = TextOverflow::Shrink;
  // Upright, the dots take the bottom's whole width: the words stand above them.
  PlaceUpright(*title, {kBottom, {0, 626}, {440, 46}, {0.5f, 0.5f}, 30});
  PlaceUpright(*view->subtitle->gameObject(), {kBottom, {0, 584}, {440, 32}, {0.5f, 0.5f}, 22});
  PlaceUpright(*hint->gameObject(), {kBottom, {0, 550}, {440, 26}, {0.5f, 0.5f}, 17});
  auto* group = panel->AddComponent<AlphaGroup>();
  AddStartPanelAnimation(*panel->AddComponent<Animator>(), *group);
  return panel;
}

GameObject* BuildFinishPanel(World& w, Transform* hud) {
  GameObject* panel = Hidden(UiStretch(w, hud, "FinishPanel"));
  GameObject* banner = UiNode(w, &panel->transform(), "Banner", {0.5f, 0.62f}, {0, 0}, {560, 120});
  PlaceUpright(*banner, {{0.5f, 0.62f}, {0, 0}, {440, 110}});
  AddImage(*banner, kHudPill, {0.05f, 0.06f, 0.14f, 0.7f});
  Text* finish = Label(w, &banner->transform(), "Text", "FINISH!", kCenter, {0, 0}, {560, 110}, 80, C::Gold, true);
  PlaceUpright(*finish->gameObject(), {kCenter, {0, 0}, {440, 100}, {0.5f, 0.5f}, 72});
  banner->AddComponent<PopIn>()->from = 1.8f;
  return panel;
}

// Each lambda dresses one bare object for the pool, so every pooled message carries its own timer
// and picture or text. The names "message" and "good_prompt" tell the two kinds apart.
MessageController* BuildMessages(World& w, Transform* hud) {
  GameObject* panel = UiStretch(w, hud, "MessagePanel");
  auto* pool = panel->AddComponent<ObjectPooler>();
  pool->ObjectsToPool.push_back({[](GameObject& o) {
                                   auto* rect = o.AddComponent<RectTransform>();
                                   // Equal anchors fix the size at sizeDelta instead of stretching
                                   // the box with the panel.
                                   rect->anchorMin = rect->anchorMax = {0, 0};
                                   rect->sizeDelta = {560, 64};
                                   AddImage(o, kHudPill, {0.05f, 0.06f, 0.14f, 0.72f});
                                   GameObject* text = o.world().CreateObject("Text", &o.transform());
                                   text->AddComponent<RectTransform>()->Stretch();
                                   auto* message = o.AddComponent<MessageObject>();
                                   message->MessageText = AddText(*text, "", 38, C::Ink, TextAnchor::MiddleCenter, true);
                                   // The timer's destroy flag stays false, so after 1.2 seconds of
                                   // game time the message is deactivated and can be used again;
                                   // callWhenEnabled schedules that anew at each activation.
                                   auto* timer = o.AddComponent<RemoveAfterTimer>();
                                   timer->Timer = 1.2f;
                                   timer->callWhenEnabled = true;
                                   o.AddComponent<PopIn>()->from = 1.4f;
                                 },
                                 2, "message"});
  pool->ObjectsToPool.push_back({[](GameObject& o) {
                                   auto* rect = o.AddComponent<RectTransform>();
                                   rect->anchorMin = rect->anchorMax = {0, 0};
                                   rect->sizeDelta = {400, 120};
                                   auto* change = o.AddComponent<ChangeMessageImage>();
                                   // ChangeMessageImage needs at least one sprite, and front()
                                   // below needs the same of PraiseSprites. The first picture is
                                   // just a start: the component picks a random one at each
                                   // activation.
                                   for (const std::string& s : PraiseSprites()) change->message_sprites.push_back(Sprite{s});
                                   change->message_image = AddImage(o, PraiseSprites().front(), C::Ink);
                                   auto* timer = o.AddComponent<RemoveAfterTimer>();
                                   timer->Timer = 1.0f;
                                   timer->callWhenEnabled = true;
                                   o.AddComponent<PopIn>()->from = 0.4f;
                                 },
                                 2, "good_prompt"});
  auto* messages = panel->AddComponent<MessageController>();
  messages->MessagePanel = &panel->transform();
  // The controller gets the pool on its own panel, so the prompts come from the two kinds
  // registered above.
  messages->MessagesPooler = pool;
  return messages;
}

// ---- overlays ----
// The width of a card on a phone held upright: the canvas's less its margins.
constexpr float kUprightCardWidth = kPhoneShortSide - 2 * kCardMargin;

// A RETRY and a MENU button on a card of `cardSize`, along its bottom edge; on a panel that shows
// by itself they wait for the press guard's moment (`guarded`).
void SceneButtons(World& w, Transform* card, Vec2 cardSize, RunHud& hud, GameObject* guarded = nullptr,
                  Vec2 uprightSize = {}) {
  // Both buttons come from one row computed for the card's size. The second row, for the upright
  // card, is worked out only when uprightSize has a width; the default of zero leaves the buttons
  // with their first placement.
  const std::vector<ButtonSlot> row = ButtonRow(cardSize, 2, BottomRowY(cardSize));
  Button* retry = PillButton(w, card, "RetryButton", "RETRY", kCenter, row[0].centre, row[0].size, C::Cyan, kHudPlay);
  Button* menu = PillButton(w, card, "MenuButton", "MENU", kCenter, row[1].centre, row[1].size, C::Pink);
  if (uprightSize.x > 0) {
    const std::vector<ButtonSlot> upright = ButtonRow(uprightSize, 2, BottomRowY(uprightSize));
    PlaceUpright(*retry->gameObject(), {kCenter, upright[0].centre, upright[0].size});
    PlaceUpright(*menu->gameObject(), {kCenter, upright[1].centre, upright[1].size});
    // RETRY's icon keeps its place from the narrower pill's left end.
    if (Transform* icon = retry->transform().Find("Icon")) {
      // The icon is placed from the pill's centre, so a narrower pill would leave it too far left.
      // If the pill went from 240 wide to 180, its left end would move in by 30, and the icon
      // moves right by the same (240 - 180) / 2.
      const Vec2 built = icon->gameObject()->GetComponent<RectTransform>()->anchoredPosition;
      PlaceUpright(*icon->gameObject(), {kCenter, {built.x + (row[0].size.x - upright[0].size.x) / 2, built.y},
                                         icon->gameObject()->GetComponent<RectTransform>()->sizeDelta});
    }
  }
  // The game-over, result and pause cards each add a pair here, so whatever acts on RETRY or MENU
  // must go through the whole list, not one button.
  hud.retryButtons.push_back(retry);
  hud.menuButtons.push_back(menu);
  // The guard must sit on the panel that appears, because its OnEnable starts the hold; on an
  // object that is already active it would not start again with the panel.
  if (guarded) guarded->AddComponent<PressGuard>()->buttons = {retry, menu};
}

// One card with two faces, the revive offer and the final panel, which GameOverTimer swaps. The
// share reached is built on the card itself, outside both faces, so it stays up through the swap.
GameOverTimer* BuildGameOver(World& w, Transform* overlay, RunState& run, const RunHudOptions& options, RunHud& hud) {
  // Hidden before the timer is added, as activating the display is what starts the countdown.
  GameObject* display = Hidden(UiStretch(w, overlay, "GameOverDisplay"));
  run.GameOverPanel = display;
  Dim(w, &display->transform());
  constexpr Vec2 kCard{540, 500};
  constexpr Vec2 kUprightCard{kUprightCardWidth, 500};
  GameObject* card = FittedCard(w, &display->transform(), kCard);
  FitUpright(*card, kUprightCard);
  Transform* c = &card->transform();
  auto* timer = display->AddComponent<GameOverTimer>();
  // Replaces the component's own default; the ring's share is measured against this value as well.
  timer->total_time = options.reviveSeconds;

  // How far the figure got, shown on both faces of the display.
  Label(w, c, "ReachedLabel", "SONG REACHED", kCenter, {0, -92}, {400, 24}, 17, C::Dim, true);
  GameObject* track = UiNode(w, c, "Reached", kCenter, {-50, -124}, {280, 14});
  AddImage(*track, kHudPill, {1, 1, 1, 0.12f});
  GameObject* fill = UiStretch(w, &track->transform(), "Fill");
  timer->ProgressImage = AddImage(*fill, kHudPill, C::Pink);
  timer->ProgressImage->type = Image::Type::Filled;
  timer->ProgressImage->fillMethod = Image::FillMethod::Horizontal;
  timer->PercentageText = Label(w, c, "Percent", "0.0%", kCenter, {180, -124}, {130, 36}, 28, C::Ink, true, TextAnchor::MiddleLeft);

  GameObject* offer = UiStretch(w, c, "RevivePanel");
  timer->RevivePanel = offer;
  Label(w, &offer->transform(), "Title", "OUT OF LIVES", kCenter, {0, 200}, {500, 56}, 42, C::Red, true);
  GameObject* ringBack = UiNode(w, &offer->transform(), "RingBack", kCenter, {0, 72}, {150, 150});
  AddImage(*ringBack, kHudRing, {1, 1, 1, 0.10f});
  GameObject* ring = UiNode(w, &offer->transform(), "Ring", kCenter, {0, 72}, {150, 150});
  timer->countdown_circle = AddImage(*ring, kHudRing, C::Cyan);
  // The countdown lowers fillAmount from 1 to 0, which empties this ring and bares the faint one
  // built under it at the same place and size.
  timer->countdown_circle->type = Image::Type::Filled;
  timer->countdown_circle->fillMethod = Image::FillMethod::Radial360;
  timer->countdown_circle->fillOrigin = 2;
  timer->countdown_text = Label(w, &offer->transform(), "Seconds", "", kCenter, {0, 72}, {150, 90}, 66, C::Ink, true);
  const ButtonSlot revive = ButtonRow(kCard, 1, BottomRowY(kCard, 0, 66), 66)[0];
  hud.reviveButton = PillButton(w, &offer->transform(), "ReviveButton", "REVIVE", kCenter, revive.centre, revive.size,
                                C::Green, kHudPlay);
  // The handler holds the run by reference, so the run must outlive this button.
  hud.reviveButton->onClick.Add([&run] { run.CallReviveVideo(); });
  Label(w, &offer->transform(), "ReviveHint", "Watch a short video to keep running", kCenter, {0, -30}, {500, 26}, 18, C::Dim);

  // Starts hidden, and Countdown sets both faces again at each showing, so this state matters only
  // until the first one.
  GameObject* final = Hidden(UiStretch(w, c, "GameOverPanel"));
  timer->GameOverPanel = final;
  Label(w, &final->transform(), "Title", "GAME OVER", kCenter, {0, 180}, {500, 70}, 60, C::Red, true);
  GameObject* heart = UiNode(w, &final->transform(), "Heart", kCenter, {0, 70}, {96, 96});
  AddImage(*heart, kHudHeartSlot, {C::Red.r, C::Red.g, C::Red.b, 0.7f});
  Text* line = Label(w, &final->transform(), "Line", "The song stops here. Give it another go!", kCenter, {0, -30},
                     {500, 30}, 21, C::Dim);
  line->horizontalOverflow = TextOverflow::Shrink;
  PlaceUpright(*line->gameObject(), {kCenter, {0, -30}, {kUprightCardWidth - 40, 30}});
  // The guard goes on the final panel rather than the whole display: this face replaces the offer
  // by itself, perhaps just as the player presses REVIVE.
  SceneButtons(w, &final->transform(), kCard, hud, final, kUprightCard);
  return timer;
}

// Builds the result card and hands its parts to DisplayPlayerRank. What depends on the run (stars,
// difficulty tag, unlock and assist lines) is created hidden, so nothing untrue shows before the
// component has chosen.
DisplayPlayerRank* BuildResult(World& w, Transform* overlay, RunState& run, const RunHudOptions& options,
                               RunHud& hud) {
  GameObject* panel = Hidden(UiStretch(w, overlay, "GameClearPanel"));
  run.GameClearPanel = panel;
  Dim(w, &panel->transform());
  auto* display = panel->AddComponent<DisplayPlayerRank>();
  display->stars_delay = options.starsDelay;
  constexpr Vec2 kCard = kResultCard;
  constexpr Vec2 kUprightCard{kUprightCardWidth, kResultCard.y};
  GameObject* card = FittedCard(w, &panel->transform(), kCard);
  FitUpright(*card, kUprightCard);
  Transform* c = &card->transform();
  // Here the guard sits on the whole result panel, since that is what appears by itself.
  SceneButtons(w, c, kCard, hud, panel, kUprightCard);
  // WATCH LAST and WATCH BEST on the row above, each while its run is kept; what stands above
  // the buttons is lifted clear of that row.
  auto* watch = panel->AddComponent<WatchButtons>();
  constexpr Color kWatchColor{0.45f, 0.38f, 0.95f, 1};
  const std::vector<ButtonSlot> watchRow = ButtonRow(kCard, 2, BottomRowY(kCard, 1));
  const std::vector<ButtonSlot> uprightRow = ButtonRow(kUprightCard, 2, BottomRowY(kUprightCard, 1));
  const char* const names[2] = {"WatchLastButton", "WatchBestButton"};
  const char* const captions[2] = {"WATCH LAST", "WATCH BEST"};
  // Index 0 is the last run and index 1 the best; names, captions and both rows follow that order.
  // The buttons start inactive and are handed to WatchButtons.
  for (int i = 0; i < 2; ++i) {
    Button* b = PillButton(w, c, names[i], captions[i], kCenter, watchRow[i].centre, watchRow[i].size, kWatchColor);
    PlaceUpright(*b->gameObject(), {kCenter, uprightRow[i].centre, uprightRow[i].size});
    b->gameObject()->SetActive(false);
    (i == 0 ? watch->last : watch->best) = b;
  }
  hud.watch = watch;
  // The card grows around its centre, so a taller one moves its top edge up by half the gain, and
  // adding that half keeps distances to the top. At a height of 680 the lift is 40: the title goes
  // from 246 to 286 and the edge from 300 to 340, still 54 apart.
  constexpr float lift = (kResultCard.y - 600) / 2;  // the card grew by a row for the WATCH buttons
  Label(w, c, "Title", "SONG CLEAR!", kCenter, {0, 246 + lift}, {560, 64}, 50, C::Gold, true);
  // The middle star is larger, so it is raised for the three to stand on nearly one line: the
  // outer bottoms are at 130 - 52 = 78 and the middle one at 144 - 64 = 80, before the lift.
  const float xs[3] = {-140, 0, 140};
  const float sizes[3] = {104, 128, 104};
  const float ys[3] = {130 + lift, 144 + lift, 130 + lift};
  for (int i = 0; i < 3; ++i) {
    GameObject* slot = UiNode(w, c, "StarSlot", kCenter, {xs[i], ys[i]}, {sizes[i], sizes[i]});
    AddImage(*slot, kHudStarSlot, {1, 1, 1, 0.28f});
    // The slot stays visible under a hidden star, so a star not earned shows as an empty place.
    // Stars are stored from left to right.
    GameObject* star = Hidden(UiNode(w, &slot->transform(), "Star", kCenter, {0, 0}, {sizes[i], sizes[i]}));
    AddImage(*star, kHudStar, C::Gold);
    star->AddComponent<PopIn>()->from = 2.0f;
    display->Stars.push_back(star);
  }
  display->SongName = Label(w, c, "SongName", "", kCenter, {0, 44 + lift}, {560, 42}, 32, C::Ink, true);
  display->SongName->horizontalOverflow = TextOverflow::Shrink;
  PlaceUpright(*display->SongName->gameObject(), {kCenter, {0, 44 + lift}, {kUprightCardWidth - 40, 42}});
  // Carries the address of the display's field, so the loop below can build each pill and store it
  // where DisplayPlayerRank expects it.
  struct Tag {
    const char* name;
    const char* text;
    Color color;
    GameObject** field;
  };
  const Tag tags[3] = {{"Easy_Tag", "EASY", C::Green, &display->Easy_Tag},
                       {"Medium_Tag", "MEDIUM", C::Orange, &display->Medium_Tag},
                       {"Hard_Tag", "HARD", C::Red, &display->Hard_Tag}};
  for (const Tag& t : tags) {
    // All three pills share one position, so at most one may be shown at a time.
    GameObject* pill = Hidden(UiNode(w, c, t.name, kCenter, {0, lift}, {150, 36}));
    AddImage(*pill, kHudPill, t.color);
    Label(w, &pill->transform(), "Text", t.text, kCenter, {0, 0}, {150, 36}, 19, C::Card, true);
    *t.field = pill;
  }
  display->BestComboText = Label(w, c, "BestCombo", "Best Combo: 0", kCenter, {0, -50 + lift}, {560, 36}, 27, C::Ink);
  GameObject* coin = UiNode(w, c, "CoinIcon", kCenter, {-62, -96 + lift}, {36, 36});
  AddImage(*coin, kHudCoin, Color::White());
  // Aligned left so that the number grows away from the coin: the coin ends at -62 + 18 = -44 and
  // the text box starts at 38 - 75 = -37.
  display->WalletCoinsText = Label(w, c, "Wallet", "+0", kCenter, {38, -96 + lift}, {150, 44}, 34, C::Gold, true, TextAnchor::MiddleLeft);
  display->ObtainedCoinsText = Label(w, c, "CoinsLabel", "COINS", kCenter, {0, -128 + lift}, {200, 22}, 15, C::Dim, true);
  // Shares its height on the card with the assist panel below, so the two must not be shown
  // together.
  GameObject* unlocked = Hidden(UiNode(w, c, "ModeUnlockedPanel", kCenter, {0, -178 + lift}, {460, 52}));
  AddImage(*unlocked, kHudPill, C::Pink);
  PlaceUpright(*unlocked, {kCenter, {0, -178 + lift}, {kUprightCardWidth - 40, 52}});
  Label(w, &unlocked->transform(), "Text", "PATTERN MODE UNLOCKED!", kCenter, {0, 0}, {460, 52}, 25, C::Ink, true)
      ->horizontalOverflow = TextOverflow::Shrink;
  unlocked->AddComponent<PopIn>()->from = 1.5f;
  display->ModeUnlockedPanel = unlocked;
  // Where the unlock would show: an assisted run never unlocks.
  GameObject* assist = Hidden(UiNode(w, c, "AssistPanel", kCenter, {0, -178 + lift}, {540, 50}));
  AddImage(*assist, kHudPill, {0.35f, 0.95f, 1, 0.22f});
  PlaceUpright(*assist, {kCenter, {0, -178 + lift}, {kUprightCardWidth - 40, 50}});
  display->AssistText = Label(w, &assist->transform(), "Text", "ASSISTED RUN", kCenter, {0, 0}, {540, 50}, 19, C::Ink, true);
  display->AssistText->horizontalOverflow = TextOverflow::Shrink;
  display->AssistPanel = assist;
  display->myAudioSource = panel->AddComponent<AudioSource>();
  return display;
}

// The button and the panel go on the overlay canvas, and the panel is built after the button so
// that its dimming covers it. Both handlers hold the pause controller by reference, so it must
// outlive them.
void BuildPause(World& w, Transform* overlay, PauseController& pause, RunHud& hud, bool practice) {
  // At 62 wide and centred on -50 it reaches left to -81; the last heart ends at -158 + 20 = -138,
  // which leaves 57 between them.
  GameObject* button = UiNode(w, overlay, "PauseButton", kTopRight, {-50, -46}, {62, 62});
  Image* disc = AddImage(*button, kHudDisc, {0.05f, 0.06f, 0.14f, 0.7f}, true);
  hud.pauseButton = button->AddComponent<Button>();
  hud.pauseButton->targetGraphic = disc;
  hud.pauseButton->onClick.Add([&pause] { pause.PauseGame(); });
  GameObject* icon = UiNode(w, &button->transform(), "Icon", kCenter, {0, 0}, {34, 34});
  AddImage(*icon, kHudPause, C::Ink);

  GameObject* panel = Hidden(UiStretch(w, overlay, "PausePanel"));
  pause.PausePanel = panel;
  Dim(w, &panel->transform());
  GameObject* card = FittedCard(w, &panel->transform(), kPauseCard);
  Label(w, &card->transform(), "Title", "PAUSED", kCenter, {0, 150}, {400, 70}, 58, C::Ink, true);
  // RESUME takes the first slot in either case; with practice the row has a second slot, which
  // stays free here for PRACTICE.
  const ButtonSlot resume = PauseResumeRow(practice)[0];
  // No icon: beside PRACTICE the button is too narrow for one and its caption.
  hud.resumeButton = PillButton(w, &card->transform(), "ResumeButton", "RESUME", kCenter, resume.centre, resume.size, C::Cyan);
  // The same call as the pause button's, so PauseGame has to work as a toggle.
  hud.resumeButton->onClick.Add([&pause] { pause.PauseGame(); });
  // The row above RETRY and MENU: SETTINGS (which the app's dresser adds) on the left, SHAPES here.
  const ButtonSlot shapes = PauseToolRow()[1];
  hud.chartButton = PillButton(w, &card->transform(), "ShapesButton", "SHAPES", kCenter, shapes.centre, shapes.size,
                               {0.16f, 0.42f, 0.52f, 1});
  // No guard, as this panel opens on the player's own press, and no upright size, so the buttons
  // keep one placement.
  SceneButtons(w, &card->transform(), kPauseCard, hud);
}

}  // namespace

// Both rows are computed in functions outside the unnamed namespace, so code that adds SETTINGS or
// PRACTICE later gets the very slots this layout left free.
std::vector<ButtonSlot> PauseToolRow() { return ButtonRow(kPauseCard, 2, BottomRowY(kPauseCard, 1)); }
std::vector<ButtonSlot> PauseResumeRow(bool practice) { return ButtonRow(kPauseCard, practice ? 2 : 1, 52, 66); }

// Builds the HUD and the overlays and wires them to the run and the pause controller, returning
// pointers to the parts other code needs. Sprites and sounds are registered first because the
// builders name them. Both controllers must outlive the displays, whose handlers refer to them.
RunHud BuildRunDisplays(World& w, RunState& run, PauseController& pause, const RunHudOptions& options) {
  RegisterHudSprites();
  RegisterSoundEffects();
  RunHud hud;
  GameObject& controllerObject = *run.gameObject();
  hud.pause = &pause;

  // The HUD, under the drawing panel's canvas.
  hud.canvas = w.CreateObject(std::string(kNameGameCanvas));
  // Order 0 against 50 for the overlays leaves room between them for the drawing panel; the
  // save-problem banner, at 100, stays above both.
  GameCanvas(*hud.canvas, 0);
  Transform* top = &hud.canvas->transform();
  GameObject* shade = UiBand(w, top, "TopShade", 1, 150);
  AddImage(*shade, kHudShadeTop, {0.01f, 0.01f, 0.04f, 0.6f});
  BuildScore(w, top, run);
  hud.progress = BuildProgress(w, top, controllerObject);
  BuildHearts(w, top, run);
  BuildCombo(w, top, run);
  hud.messages = BuildMessages(w, top);
  run.StartPanel = BuildStartPanel(w, top);
  run.FinishPanel = BuildFinishPanel(w, top);

  // The overlays, above the drawing panel.
  hud.overlayCanvas = w.CreateObject("OverlayCanvas");
  GameCanvas(*hud.overlayCanvas, 50);
  Transform* over = &hud.overlayCanvas->transform();
  // The countdown's progress_manager is left unset: it finds the one BuildProgress put on the
  // controller's object when it is first shown.
  hud.countdown = BuildGameOver(w, over, run, options, hud);
  hud.result = BuildResult(w, over, run, options, hud);
  BuildPause(w, over, *hud.pause, hud, options.practiceOnPause);
  // The chart lies over the pause panel; the game stays paused under it.
  hud.chart = BuildShapeChart(w, over);
  // The handler copies this pointer rather than referring to hud, which is a local and gone once
  // the function returns. BuildPause must have run by now, as it creates chartButton.
  ShapeChart* chart = hud.chart;
  hud.chartButton->onClick.Add([chart] { chart->Open(); });
  // HudView gets the pause button although that lies on the other canvas, together with the start
  // panel, so it can relate the two.
  auto* view = hud.canvas->AddComponent<HudView>();
  view->pauseButton = hud.pauseButton->gameObject();
  view->startPanel = run.StartPanel;
  return hud;
}

}  // namespace glyph
