// house_ad_view.cpp: building and updating the house ad's overlay and banner.
#include "game/ads/network/house_ad_view.h"

#include <cmath>
#include <string>

#include "engine/audio.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/ads/network/house_ad_network.h"
#include "game/ads/network/house_ad_songs.h"
#include "game/pictures/hud_sprites.h"
#include "game/display/ui_kit.h"

namespace glyph {
namespace {

// Anchors are fractions of the parent, x from the left and y from the bottom: {0.5, 0.5} is its
// middle, {0, 1} its top left corner.
constexpr Vec2 kCenter{0.5f, 0.5f};
constexpr int kBars = 16;
const Color kInk{0.96f, 0.97f, 1.0f, 1};
const Color kDim{0.70f, 0.74f, 0.86f, 1};
const Color kGold{1.0f, 0.80f, 0.26f, 1};
const Color kCyan{0.30f, 0.86f, 1.0f, 1};
const Color kPink{1.0f, 0.36f, 0.66f, 1};

// The one record of the network's object. It is a Ref, so once the object is destroyed alive()
// turns false and a new one can be made.
Ref<GameObject>& HostRef() {
  static Ref<GameObject> host;
  return host;
}

}  // namespace

// Can be called repeatedly: without a current world it does nothing, and with a live object in
// this world it returns early.
void EnsureHouseAdObject() {
  if (!World::HasCurrent()) return;
  World& world = World::Current();
  // The world is compared too, since an object still alive in another world would not run frames
  // in this one.
  if (HostRef().alive() && &HostRef()->world() == &world) return;
  GameObject* host = world.CreateObject("HouseAdNetwork");
  world.DontDestroyOnLoad(host);
  GameCanvas(*host, HouseAdView::kSortingOrder);
  host->AddComponent<HouseAdView>();
  HostRef() = host;
}

// Builds the overlay and the banner once, both hidden. Sync() uses these pointers without null
// checks, so what it touches must be made here.
void HouseAdView::Awake() {
  RegisterHudSprites();
  World& w = world();
  Transform* root = &transform();
  music_ = gameObject()->AddComponent<AudioSource>();
  music_->ignoreListenerVolume = true;  // the game is muted while a video plays; the ad is not
  music_->ignoreListenerPause = true;   // an interstitial pauses the game's audio, not its own

  // The full-screen ad: its body takes every press, so nothing behind it is touched.
  fullScreen = UiStretch(w, root, "HouseAd");
  Image* back = AddImage(*fullScreen, kHudFlat, {0.03f, 0.03f, 0.10f, 1.0f}, true);  // opaque: a full-screen ad hides the scene behind it
  adBody = fullScreen->AddComponent<Button>();
  adBody->targetGraphic = back;
  adBody->colors.highlightedColor = Color::White();
  adBody->colors.pressedColor = Color::White();
  // The buttons only tell the network. None of them hides or shows anything here: Sync() follows
  // the network's state on the next frame.
  adBody->onClick.Add([] { HouseAdNetwork::ClickAd(); });
  Transform* f = &fullScreen->transform();
  GameObject* glow = UiNode(w, f, "Glow", kCenter, {0, 40}, {900, 900});
  AddImage(*glow, kHudDisc, {0.30f, 0.20f, 0.75f, 0.18f});
  GameObject* tag = UiNode(w, f, "AdTag", {0, 1}, {92, -46}, {104, 40});
  AddImage(*tag, kHudPill, kGold);
  Label(w, &tag->transform(), "Text", "AD", kCenter, {0, 0}, {104, 40}, 22, {0.08f, 0.06f, 0.02f, 1}, true);
  Label(w, f, "From", "from the Glyph Runner song list", {0, 1}, {362, -46}, {380, 30}, 19, kDim, false,
        TextAnchor::MiddleLeft);
  kicker_ = Label(w, f, "Kicker", "NEW ON THE SONG LIST", kCenter, {0, 170}, {1000, 40}, 26, kCyan, true);
  title_ = Label(w, f, "Title", "", kCenter, {0, 100}, {1100, 90}, 78, kGold, true);
  equalizer_ = UiNode(w, f, "Equalizer", kCenter, {0, -20}, {kBars * 34.0f, 120});
  // Sixteen bars on a 34 pitch fill the 544 wide box: the first is centred at 17, the last at 527,
  // and a width of 22 leaves gaps of 12.
  for (int i = 0; i < kBars; ++i) {
    GameObject* bar = UiNode(w, &equalizer_->transform(), "Bar", {0, 0.5f}, {17.0f + 34.0f * i, 0}, {22, 60});
    AddImage(*bar, kHudPill, i % 2 ? kCyan : kPink);
  }
  line_ = Label(w, f, "Line", "Draw its shapes on the beat. Pick it from the song list!", kCenter, {0, -120}, {1100, 36},
                26, kInk);
  rewardLine_ = Label(w, f, "Reward", "", kCenter, {0, -190}, {1000, 34}, 24, kDim, true);
  ringNode_ = UiNode(w, f, "Countdown", {1, 1}, {-160, -62}, {74, 74});
  GameObject* ringBack = UiNode(w, &ringNode_->transform(), "Back", kCenter, {0, 0}, {74, 74});
  AddImage(*ringBack, kHudRing, {1, 1, 1, 0.14f});
  GameObject* ring = UiNode(w, &ringNode_->transform(), "Ring", kCenter, {0, 0}, {74, 74});
  ring_ = AddImage(*ring, kHudRing, kGold);
  ring_->type = Image::Type::Filled;
  ring_->fillMethod = Image::FillMethod::Radial360;
  ring_->fillOrigin = 2;
  seconds_ = Label(w, &ringNode_->transform(), "Seconds", "", kCenter, {0, 0}, {74, 74}, 30, kInk, true);
  // Its centre is 98 to the right of the countdown's; both are 74 wide, so 24 stays free between
  // them.
  GameObject* close = UiNode(w, f, "Close", {1, 1}, {-62, -62}, {74, 74});
  Image* closeDisc = AddImage(*close, kHudDisc, {1, 1, 1, 0.16f}, true);
  Label(w, &close->transform(), "X", "\u2715", kCenter, {0, 0}, {74, 74}, 34, kInk, true);
  closeButton = close->AddComponent<Button>();
  closeButton->targetGraphic = closeDisc;
  closeButton->onClick.Add([] { HouseAdNetwork::CloseAd(); });
  fullScreen->SetActive(false);

  // The banner: a band at the top or the bottom edge; a press opens its song's page.
  banner = UiNode(w, root, "Banner", {0.5f, 0}, {0, 50}, {760, 84});
  Image* strip = AddImage(*banner, kHudPill, {0.08f, 0.07f, 0.20f, 0.96f}, true);
  bannerButton = banner->AddComponent<Button>();
  bannerButton->targetGraphic = strip;
  bannerButton->onClick.Add([] { HouseAdNetwork::ClickBanner(); });
  Transform* b = &banner->transform();
  GameObject* small = UiNode(w, b, "AdTag", {0, 0.5f}, {58, 0}, {64, 32});
  AddImage(*small, kHudPill, kGold);
  Label(w, &small->transform(), "Text", "AD", kCenter, {0, 0}, {64, 32}, 17, {0.08f, 0.06f, 0.02f, 1}, true);
  bannerTitle_ = Label(w, b, "Title", "", {0, 0.5f}, {340, 0}, {440, 40}, 24, kInk, true, TextAnchor::MiddleLeft);
  GameObject* play = UiNode(w, b, "Play", {1, 0.5f}, {-86, 0}, {132, 52});
  AddImage(*play, kHudPill, kCyan);
  Label(w, &play->transform(), "Text", "PLAY", kCenter, {0, 0}, {132, 52}, 22, {0.02f, 0.06f, 0.10f, 1}, true);
  banner->SetActive(false);
}

void HouseAdView::Update() {
  // The keys of a frame that began under the ad are its own: Escape is its close control. An ad
  // that opens in this frame leaves this frame's keys to the screen that had them.
  const bool ownKeys = HouseAdNetwork::showing() && Input::captured();
  // The tick runs before Sync(), so an ad it opens or ends is drawn in this same frame. Unscaled
  // time keeps the countdown going while the game's time is slowed or stopped.
  HouseAdNetwork::Tick(Time::unscaledTime());
  // showing() is asked again because the tick may have just closed the ad that owned the keys.
  if (ownKeys && HouseAdNetwork::showing() && Input::CaptorKeyDown(KeyCode::Escape)) HouseAdNetwork::CloseAd();
  Sync();
}

// Brings the scene objects in line with the network's state every frame. shownKind_ and shownSong_
// remember what was last set up, so the title and the music change only when the ad does, while
// the countdown, the reward line and the bars are refreshed each time.
void HouseAdView::Sync() {
  const HouseAdOnScreen& ad = HouseAdNetwork::onScreen();
  const bool show = ad.kind != HouseAdKind::None;
  if (fullScreen->activeSelf() != show) fullScreen->SetActive(show);
  Input::Capture(show);  // while the ad covers the screen, the keys and the pointer are its alone
  const int kind = static_cast<int>(ad.kind);
  if (!show) {
    if (shownKind_ != 0) music_->Stop();
    // Back to the value of None, so the next ad counts as new even when it is of the same kind and
    // song.
    shownKind_ = 0;
    shownSong_.clear();
  } else {
    // Either difference is enough: an ad that turns into another kind for the same song gets its
    // new heading, and its music starts over.
    if (kind != shownKind_ || ad.songKey != shownSong_) {
      shownKind_ = kind;
      shownSong_ = ad.songKey;
      title_->text = ad.songTitle;
      kicker_->text = ad.kind == HouseAdKind::SongPage ? "ON THE SONG LIST NOW" : "NEW ON THE SONG LIST";
      music_->Stop();
      // Null when no excerpt is at hand; the ad then runs silently.
      music_->clip = HouseAdMusic(ad.songKey, HouseAdNetwork::settings().musicSeconds);
      if (music_->clip) music_->Play();
    }
    const double now = Time::unscaledTime();
    // Opened at 100 with a length of 15, at 112.4 there are 2.6 seconds left: the ring is about
    // 0.17 full and the number, rounded up, reads 3. The floor at zero covers a countdown that has
    // run out but is not yet marked as ended.
    const double left = ad.ended ? 0.0 : std::max(0.0, ad.openedAt + ad.length - now);
    // A song page has no countdown, so its ring stays hidden.
    const bool counting = ad.kind != HouseAdKind::SongPage && !ad.ended;
    ringNode_->SetActive(counting);
    if (counting) {
      // A zero length would divide by zero, so the ring is simply empty then.
      ring_->fillAmount = ad.length > 0 ? static_cast<float>(left / ad.length) : 0.0f;
      seconds_->text = std::to_string(static_cast<int>(std::ceil(left)));
    }
    // Set on every frame, as the seconds and the ended flag change while kind and song stay the
    // same. The reward is announced from the network's ended flag, not from the time computed
    // here.
    if (ad.kind == HouseAdKind::RewardedVideo) {
      rewardLine_->text = ad.ended ? "Reward earned! Closing..." : "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) +
                                                                    " s  \u2022  closing now forfeits it";
      rewardLine_->color = ad.ended ? kGold : kDim;
    } else if (ad.kind == HouseAdKind::Interstitial) {
      rewardLine_->text = ad.ended ? "" : "The song list is coming up";
      rewardLine_->color = kDim;
    } else {
      rewardLine_->text = "";
    }
    // The equalizer dances while the ad runs.
    const auto& bars = equalizer_->transform().children();
    // Awake() puts nothing but the bars under the equalizer, so each child is one. Bar i swings at
    // 3 + 0.37 * i radians a second, which makes neighbours drift apart. Heights run from 28 to
    // 112, inside the 120 high box, and only up to about 53 once the ad has ended.
    for (size_t i = 0; i < bars.size(); ++i) {
      auto* rect = bars[i]->gameObject()->GetComponent<RectTransform>();
      const double phase = now * (3.0 + 0.37 * static_cast<double>(i)) + static_cast<double>(i);
      const float h = static_cast<float>(28 + 84 * (0.5 + 0.5 * std::sin(phase)) * (ad.ended ? 0.3 : 1.0));
      if (rect) rect->sizeDelta = {22, h};
    }
  }

  // The banner is handled apart from the full-screen ad, so either can be up without the other.
  const bool bannerShown = HouseAdNetwork::bannerVisible();
  if (banner->activeSelf() != bannerShown) banner->SetActive(bannerShown);
  if (bannerShown) {
    auto* rect = banner->GetComponent<RectTransform>();
    const bool top = HouseAdNetwork::bannerPosition() == AdNetworkBannerPosition::TOP;
    // The anchor moves to the chosen edge and the offset changes sign with it, so the band always
    // lies inward: its centre is 50 from the edge and half its height is 42, which leaves a margin
    // of 8.
    rect->anchorMin = rect->anchorMax = {0.5f, top ? 1.0f : 0.0f};
    rect->anchoredPosition = {0, top ? -50.0f : 50.0f};
    bannerTitle_->text = "New song: " + HouseAdNetwork::bannerSongTitle();
  }
}

// The network's state is static and would outlive this object, so it is reset here. The input
// capture is released as well, since no later Sync() of this view would do it and an ad may still
// be up.
void HouseAdView::OnDestroy() {
  // Null when Awake() never ran.
  if (music_) music_->Stop();
  Input::Capture(false);
  HouseAdNetwork::Reset();
}

}  // namespace glyph
