// The song list's labels keep to their places whatever they hold: a title of wide letters stops
// short of its card's play icon and inside the detail panel, and a very large balance shows every
// digit of its whole coins right of the coin.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/frame_hooks.h"
#include "engine/text_metrics.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/progress/player_data.h"
#include "game/selection/card_list.h"
#include "game/selection/level_button.h"
#include "game/selection/level_selection_manager.h"
#include "game/selection/selection_scene.h"
#include "game/shell/scene_names.h"
#include "tests/app/app_fixture.h"
#include "tests/support/midi_builder.h"

namespace glyph {
namespace {

class FittedLabelsTest : public test::AppTest {
 protected:
  // The drawn commands of a text object, found by the text it was given.
  static const DrawCommand* Drawn(const DrawList& frame, const std::string& startsWith) {
    for (const DrawCommand& c : frame.commands)
      if (c.kind == DrawCommand::Kind::Text && c.text.rfind(startsWith, 0) == 0) return &c;
    return nullptr;
  }
  static Rect ScreenRect(const Component& c) { return c.gameObject()->GetComponent<RectTransform>()->ScreenRect(); }
  static float Left(const DrawCommand& c) {
    const float w = TextWidth(c.text, c.size, c.bold);
    return c.align == TextAlign::Left ? c.position.x : c.align == TextAlign::Center ? c.position.x - w / 2 : c.position.x - w;
  }
  static float Right(const DrawCommand& c) { return Left(c) + TextWidth(c.text, c.size, c.bold); }
};

TEST_F(FittedLabelsTest, AWideTitleAndAHugeBalanceStayInsideTheirPlaces) {
  std::filesystem::create_directories(data / "songs");
  std::vector<test::SimpleNote> melody;
  for (int b = 0; b < 24; ++b) melody.push_back({60 + b % 12, double(b), 0.9});
  const auto bytes = test::ChartSong(std::string(38, 'W'), 120, melody, {});
  std::ofstream(data / "songs" / "wide.mid", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  OpenScene(std::string(kSelectionScene));
  PlayerData::Instance->AddCurrency(1e12f);
  auto* screen = world->FindObjectOfType<LevelSelectionManager>();
  screen->UpdateCurrencyText();
  LevelButton* wide = nullptr;
  for (LevelButton* b : world->FindObjectOfType<CardList>()->AllCards())
    if (b->level_id == "midi:wide") wide = b;
  ASSERT_NE(wide, nullptr);
  world->FindObjectOfType<CardList>()->ScrollTo(100);  // the last cards
  wide->SelectThis();
  world->Step();

  DrawList frame;
  BuildFrame(*world, frame);
  const DrawCommand* title = Drawn(frame, "WWW");
  ASSERT_NE(title, nullptr);
  EXPECT_LE(Right(*title), ScreenRect(*wide->Icon).x);  // clear of the play icon
  bool inPanel = false;
  for (const DrawCommand& c : frame.commands) {
    if (c.kind != DrawCommand::Kind::Text || c.text.rfind("WWW", 0) != 0 || &c == title) continue;
    if (Left(c) == Left(*title)) continue;  // the song's other cards (one a difficulty) show it too
    const Rect panel = ScreenRect(*screen->SongName);
    EXPECT_GE(Left(c), panel.x - 0.5f);
    EXPECT_LE(Right(c), panel.x + panel.w + 0.5f);
    inPanel = true;
  }
  EXPECT_TRUE(inPanel);

  EXPECT_EQ(screen->CurrencyText->text, "999999995904");  // the float's whole coins, every digit
  const DrawCommand* balance = Drawn(frame, "999999995904");
  ASSERT_NE(balance, nullptr);
  const Transform* coin = screen->CurrencyText->transform().parent()->Find("Coin");
  ASSERT_NE(coin, nullptr);
  const Rect coinRect = coin->gameObject()->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_GE(Left(*balance), coinRect.x + coinRect.w);
}

}  // namespace
}  // namespace glyph
