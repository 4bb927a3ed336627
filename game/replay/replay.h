// replay.h: a run as the player played it, kept to be played again exactly: what the run was
// (song, the level's checksum, mode, seed, the settings that change play), every input event the
// frames read, each frame's real and game steps, and what the ad services answered on which frame.
//
// The file is gzip'd JSON lines: a header object, then arrays (the frames' steps packed on one
// line, the input events, the ad answers, each in frame order), then a closing line with the
// digest of every byte before it, so a file changed anywhere is refused rather than played wrong.
#pragma once
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"
#include "engine/result.h"
#include "game/core/vocabulary.h"

namespace glyph {

// Raised whenever the file's layout or meaning changes: an older or newer file is refused.
inline constexpr int kReplayFormatVersion = 2;
inline constexpr std::string_view kReplayExtension = ".glyphreplay";

// Bounds of what a replay file may hold (a longer file is no replay of ours).
inline constexpr size_t kMaxReplayBytes = 16u << 20;
inline constexpr int64_t kMaxReplayFrames = 2'000'000;  // over 9 hours at 60 frames a second
inline constexpr size_t kMaxReplayEvents = 1'000'000;

struct ReplayStep {
  double real = 0;  // the frame's real seconds
  double game = 0;  // its game seconds (the real step through the time scale)
  bool operator==(const ReplayStep&) const = default;
};

struct ReplayEvent {
  int64_t frame = 0;  // the frame that read it (1: the world's first)
  InputEvent event;
};

struct ReplayAdAnswer {
  int64_t frame = 0;
  std::string answer;  // "rewarded_available", "rewarded", "interstitial_ready", ...
  bool operator==(const ReplayAdAnswer&) const = default;
};

// A practice run's settings; absent for a normal run.
struct ReplayPractice {
  double from = 0;  // seconds into the song
  int speed = 100;  // percent
  std::optional<double> to;  // where its stretch ends; none: the song's end
  bool loop = false;
  int passes = 0;   // the passes a loop stopped after by itself (0: the player stopped it)
};

// Where a run recorded in the middle of a session began: the world's clock, the screen and the
// pointer when its scene was built, and what the ad network held ready. A replay starts its world
// there, so the frames repeat bit for bit. Absent for a run that began on a world of its own.
struct ReplayStart {
  double width = 1280, height = 720;  // the screen, in pixels
  double time = 0, unscaledTime = 0, fixedTime = 0, accumulator = 0;
  double timeScale = 1, normalSpeed = 1, maximumDeltaTime = 0.1, fixedDeltaTime = 0.02;
  double pointerX = 0, pointerY = 0;
  bool rewardedAvailable = false, interstitialReady = false;
  double rewardedDueIn = -1, interstitialDueIn = -1;  // real seconds until a load in flight answers (-1: none)
  // A full-screen ad still up as the scene was built ("" none, "rewarded", "interstitial", "song_page"),
  // on the clock above, and whether the game's sound and input were held for it.
  std::string ad;
  std::string adSong, adTitle;
  double adOpenedAt = 0, adLength = 0, adEndedAt = -1;  // -1: its countdown has not run out
  bool audioPaused = false, inputCaptured = false;
  bool operator==(const ReplayStart&) const = default;
};

struct Replay {
  int format = kReplayFormatVersion;
  std::string gameVersion;    // the version of the game that recorded it
  std::string song;           // the song's key
  std::string levelChecksum;  // LevelChecksum of the song's level when it was recorded
  LEVEL_OBSTACLES mode = LEVEL_OBSTACLES::PANEL;
  uint64_t seed = 1;
  bool assist = false;
  int audioOffsetMs = 0;
  std::string ads = "fill";   // what the ad requests met
  std::optional<ReplayPractice> practice;
  std::optional<ReplayStart> start;  // a run recorded in the window
  int64_t tapFrame = 0;       // the frame whose input started the run (0: none)
  nlohmann::json result = nlohmann::json::object();  // the run's line (outcome, score, ...)

  std::vector<ReplayStep> steps;  // one a frame, from frame 1
  std::vector<ReplayEvent> events;
  std::vector<ReplayAdAnswer> adAnswers;

  int64_t frames() const { return static_cast<int64_t>(steps.size()); }
  int score() const;            // the result's score (0 when it has none)
  std::string outcome() const;  // the result's outcome ("" when it has none)
};

// The JSON lines (a file holds them gzip'd).
std::string EncodeReplay(const Replay& replay);
// Takes the lines plain or gzip'd. Refuses, with the reason, a file that is damaged, of another format version, or past the bounds.
Result<Replay> DecodeReplay(std::string_view bytes);

Result<Replay> ReadReplayFile(const std::filesystem::path& file);
Status WriteReplayFile(const std::filesystem::path& file, const Replay& replay);

}  // namespace glyph
