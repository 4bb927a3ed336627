// The song list's moments reach the store with the song's context: a click, a preview, and an
// unlock that says how it was paid for.
#include "game/analytics/song_moments.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/level/song_table.h"
#include "game/run/game_controller.h"
#include "tests/analytics/analytics_world.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

TEST(SongMoments, TheSongListsMomentsCarryTheSong) {
  test::TempDir dir;
  test::AnalyticsWorld world(dir.path());
  const SongEntry& song = SongTable().front();
  ReportSongPreview(song.key);
  ReportSongClick(song.key);
  ReportSongUnlock(song.key, "video", 2);
  auto events = world.Events();
  ASSERT_EQ(events.size(), 4u);  // after fb_analytics_initialize
  EXPECT_EQ(events[1].name, "song_preview");
  EXPECT_EQ(events[2].name, "song_click");
  EXPECT_EQ(events[3].name, "song_unlock");
  auto click = nlohmann::json::parse(events[2].params);
  EXPECT_EQ(click["song_id"], song.key);
  EXPECT_EQ(click["song_name"], song.displayName);
  EXPECT_EQ(click["item_source"], "song_list");
  auto unlock = nlohmann::ordered_json::parse(events[3].params);
  EXPECT_EQ(unlock["unlock"], "video");
  EXPECT_EQ(unlock["num_accumulate"], "2");
  std::vector<std::string> order;
  for (auto& [k, v] : unlock.items()) order.push_back(k);
  EXPECT_EQ(order, (std::vector<std::string>{"song_id", "song_name", "type_song", "level", "unlock", "item_source",
                                             "num_accumulate"}));
}

// A run's clear is reported when the run raises it, once; the flag alone, set by anything else,
// reports nothing.
TEST(SongMoments, ARunsClearIsReportedFromItsEvent) {
  test::TempDir dir;
  test::AnalyticsWorld world(dir.path());
  World& w = world.world();
  GameController* run = w.CreateObject("GameController")->AddComponent<GameController>();
  run->Level_Name = SongTable().front().key;
  w.CreateObject("Level")->AddComponent<RunAnalytics>();
  world.Step();
  run->GameCleared = true;
  world.Step(2);
  EXPECT_TRUE(world.EventsNamed("song_result").empty());
  run->GameCleared = false;
  run->ClearGame();
  world.Step(2);
  run->ClearGame();
  world.Step(2);
  ASSERT_EQ(world.EventsNamed("song_result").size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(world.EventsNamed("song_result")[0].params)["song_id"], run->Level_Name);
}

}  // namespace
}  // namespace glyph
