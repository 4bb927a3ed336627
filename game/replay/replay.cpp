// replay.cpp: the replay file, written and read.
#include "game/replay/replay.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "engine/digest.h"
#include "engine/files.h"
#include "game/replay/replay_packing.h"

namespace glyph {
namespace {

using nlohmann::json;

constexpr size_t kMaxLineBytes = 64u << 10;
constexpr double kLongestStep = 60;  // seconds: a frame longer than a minute is no frame of ours
constexpr double kFarthestPoint = 1e6;  // pixels off the screen an event may name

// Pads with leading zeros to a fixed 16 digits, so 0x2a becomes 000000000000002a. DecodeReplay
// compares this text as a string, so width and letter case must stay the same on both sides.
std::string Hex(uint64_t value) {
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016" PRIx64, value);
  return buffer;
}

// Compact output escapes newlines inside strings, so the one appended here is the only raw newline
// and DecodeReplay can split on it. The replace handler turns invalid UTF-8 into a replacement
// character, where the default handler would throw.
std::string Line(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace) + "\n"; }

// Each entry is a kind letter, the frame, then the kind's own values. ReadBodyLine checks the
// exact element count for each kind, so a value added here must be added there too. Letter case
// counts: "k" is a key going down, "K" the same key coming up.
json EventLine(const ReplayEvent& e) {
  const InputEvent& in = e.event;
  switch (in.type) {
    case InputEvent::Type::PointerDown: return json::array({"d", e.frame, in.position.x, in.position.y, in.pointerId});
    case InputEvent::Type::PointerMove: return json::array({"m", e.frame, in.position.x, in.position.y, in.pointerId});
    case InputEvent::Type::PointerUp: return json::array({"u", e.frame, in.position.x, in.position.y, in.pointerId});
    case InputEvent::Type::KeyDown: return json::array({"k", e.frame, static_cast<int32_t>(in.key)});
    case InputEvent::Type::KeyUp: return json::array({"K", e.frame, static_cast<int32_t>(in.key)});
    case InputEvent::Type::Scroll: return json::array({"s", e.frame, in.scroll});
    case InputEvent::Type::AppPause: return json::array({"p", e.frame, in.paused ? 1 : 0});
    case InputEvent::Type::Quit: return json::array({"q", e.frame});
  }
  return json::array({"q", e.frame});
}

// Goes by how the number is written in the JSON: 2 is an integer, 2.0 is a float and is refused.
bool IsInt(const json& v) { return v.is_number_integer(); }
// Refusing non-finite values here lets the range tests further down use plain comparisons. A NaN
// would answer false to both "below" and "above" and so slip through them.
bool IsNumber(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// Tests numeric ranges, ends included, so an integer between Space and F10 passes whether or not
// KeyCode names it. It takes the raw integer because the caller must ask before casting to
// KeyCode.
bool KnownKey(int64_t code) {
  if (code >= static_cast<int64_t>(KeyCode::Alpha0) && code <= static_cast<int64_t>(KeyCode::Alpha9)) return true;
  if (code >= static_cast<int64_t>(KeyCode::A) && code <= static_cast<int64_t>(KeyCode::Z)) return true;
  return code >= static_cast<int64_t>(KeyCode::Space) && code <= static_cast<int64_t>(KeyCode::F10);
}

// One body line into the replay; the reason when it is none of ours.
Status ReadBodyLine(const json& line, Replay& out) {
  // The order of these tests matters: indexing a const JSON array past its end is undefined, so
  // emptiness is ruled out before line[0] and a size below 2 before line[1].
  if (!line.is_array() || line.empty() || !line[0].is_string() || line.size() < 2 || !IsInt(line[1]))
    return MakeError("a line is not a replay entry");
  const std::string kind = line[0].get<std::string>();
  const int64_t frame = line[1].get<int64_t>();
  // In this entry the second element is a count, not a frame number. The branch therefore comes
  // before the test for frame < 1, and a replay of 0 frames is accepted.
  if (kind == "steps") {
    const int64_t count = frame;
    if (line.size() != 3 || !line[2].is_string()) return MakeError("the steps are not [\"steps\", count, packed]");
    if (!out.steps.empty()) return MakeError("the steps come twice");
    // Must precede the cast to size_t below, which would turn a count of -1 into an enormous one.
    if (count < 0 || count > kMaxReplayFrames) return MakeError("too many frames");
    auto steps = UnpackSteps(line[2].get<std::string>(), static_cast<size_t>(count));
    if (!steps) return steps.error();
    for (size_t i = 0; i < steps->size(); ++i) {
      const ReplayStep& step = (*steps)[i];
      // Both steps may be anything from 0 to 60 seconds, ends included. The message counts frames
      // from 1, so a bad steps[0] is reported as frame 1.
      if (!std::isfinite(step.real) || !std::isfinite(step.game) || step.real < 0 || step.real > kLongestStep ||
          step.game < 0 || step.game > kLongestStep)
        return MakeError("a frame's step is out of range at frame " + std::to_string(i + 1));
    }
    out.steps = std::move(*steps);
    return {};
  }
  if (frame < 1) return MakeError("an entry names frame " + std::to_string(frame));
  if (kind == "a") {
    if (line.size() != 3 || !line[2].is_string()) return MakeError("an ad answer is not [\"a\", frame, answer]");
    // Equal frames are allowed, since one frame may get several answers: 5, 5, 7 passes and 7, 5
    // does not. Ad answers and input events are each ordered only among themselves, because
    // EncodeReplay writes all the events before the first answer.
    if (!out.adAnswers.empty() && frame < out.adAnswers.back().frame) return MakeError("the ad answers are out of order");
    if (out.adAnswers.size() >= kMaxReplayEvents) return MakeError("too many ad answers");
    out.adAnswers.push_back({frame, line[2].get<std::string>()});
    return {};
  }
  if (!out.events.empty() && frame < out.events.back().frame) return MakeError("the input events are out of order");
  if (out.events.size() >= kMaxReplayEvents) return MakeError("too many input events");
  // Built aside and appended only at the end, so a refused entry adds nothing to out.events.
  // Whether the frame lies past the last one can't be judged here, as the steps line may not have
  // been read yet; DecodeReplay tests that after the loop.
  ReplayEvent e{frame, {}};
  InputEvent& in = e.event;
  if (kind == "d" || kind == "m" || kind == "u") {
    if (line.size() != 5 || !IsNumber(line[2]) || !IsNumber(line[3]) || !IsInt(line[4]))
      return MakeError("a pointer event is not [kind, frame, x, y, pointer]");
    const double x = line[2].get<double>(), y = line[3].get<double>();
    const int64_t pointer = line[4].get<int64_t>();
    // Tested as double and int64_t, before the narrowing to float and int below. Pointer ids 0 to
    // 16 are accepted.
    if (std::abs(x) > kFarthestPoint || std::abs(y) > kFarthestPoint || pointer < 0 || pointer > 16)
      return MakeError("a pointer event is out of range at frame " + std::to_string(frame));
    in.type = kind == "d" ? InputEvent::Type::PointerDown
              : kind == "m" ? InputEvent::Type::PointerMove
                            : InputEvent::Type::PointerUp;
    in.position = {static_cast<float>(x), static_cast<float>(y)};
    in.pointerId = static_cast<int>(pointer);
  } else if (kind == "k" || kind == "K") {
    if (line.size() != 3 || !IsInt(line[2]) || !KnownKey(line[2].get<int64_t>()))
      return MakeError("a key event names no key at frame " + std::to_string(frame));
    in.type = kind == "k" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    in.key = static_cast<KeyCode>(line[2].get<int64_t>());
  } else if (kind == "s") {
    // IsNumber has to come first, because get<double>() throws on a value that is not a number.
    // Scrolls from -1000 to 1000 pass.
    if (line.size() != 3 || !IsNumber(line[2]) || std::abs(line[2].get<double>()) > 1000)
      return MakeError("a scroll event is out of range at frame " + std::to_string(frame));
    in.type = InputEvent::Type::Scroll;
    in.scroll = line[2].get<float>();
  } else if (kind == "p") {
    if (line.size() != 3 || !IsInt(line[2])) return MakeError("an app pause event is not [\"p\", frame, 0|1]");
    in.type = InputEvent::Type::AppPause;
    // Any nonzero integer counts as paused, though EventLine writes only 0 or 1.
    in.paused = line[2].get<int64_t>() != 0;
  } else if (kind == "q") {
    if (line.size() != 2) return MakeError("a quit event is not [\"q\", frame]");
    in.type = InputEvent::Type::Quit;
  } else {
    return MakeError("unknown entry '" + kind + "'");
  }
  out.events.push_back(e);
  return {};
}

// Fills `out` as it goes, so after an error it is partly filled and must be dropped, as
// DecodeReplay does. Unknown keys are passed over without an error.
Status ReadHeader(const json& h, Replay& out) {
  if (!h.is_object() || !h.contains("glyphrun_replay")) return MakeError("it is not a replay of this game");
  if (!IsInt(h["glyphrun_replay"])) return MakeError("its format version is not a number");
  out.format = h["glyphrun_replay"].get<int>();
  // Tested before the other fields are looked at, so a file of another format gets this message
  // and not a complaint about some field that its layout lacks.
  if (out.format != kReplayFormatVersion)
    return MakeError("it is a replay of format " + std::to_string(out.format) + "; this game plays format " +
                     std::to_string(kReplayFormatVersion) + " only");
  // The contains test guards the lookup: operator[] on a const JSON object is undefined for a
  // missing key, where the non-const form would insert a null. The other lookups in this function
  // follow the same rule.
  auto text = [&h](const char* key, std::string& into) -> Status {
    if (!h.contains(key) || !h[key].is_string()) return MakeError(std::string("its header has no ") + key);
    into = h[key].get<std::string>();
    return {};
  };
  for (auto [key, into] : {std::pair{"game_version", &out.gameVersion}, std::pair{"song", &out.song},
                           std::pair{"level_checksum", &out.levelChecksum}, std::pair{"ads", &out.ads}}) {
    if (Status s = text(key, *into); !s) return s;
  }
  std::string mode;
  if (Status s = text("mode", mode); !s) return s;
  const auto parsed = ObstacleModeFromString(mode);
  if (!parsed) return MakeError("its mode '" + mode + "' is no mode");
  out.mode = *parsed;
  // The parser marks non-negative integers as unsigned, so this admits the full uint64_t range and
  // refuses a negative or fractional seed.
  if (!h.contains("seed") || !h["seed"].is_number_unsigned()) return MakeError("its header has no seed");
  out.seed = h["seed"].get<uint64_t>();
  if (!h.contains("assist") || !h["assist"].is_boolean()) return MakeError("its header has no assist");
  out.assist = h["assist"].get<bool>();
  if (!h.contains("audio_offset_ms") || !IsInt(h["audio_offset_ms"])) return MakeError("its header has no audio_offset_ms");
  out.audioOffsetMs = h["audio_offset_ms"].get<int>();
  if (!h.contains("tap_frame") || !IsInt(h["tap_frame"])) return MakeError("its header has no tap_frame");
  out.tapFrame = h["tap_frame"].get<int64_t>();
  if (h.contains("practice")) {
    const json& p = h["practice"];
    if (!p.is_object() || !p.contains("from") || !IsNumber(p["from"]) || !p.contains("speed") || !IsInt(p["speed"]))
      return MakeError("its practice is not {\"from\": SECONDS, \"speed\": PERCENT}");
    out.practice = ReplayPractice{p["from"].get<double>(), p["speed"].get<int>()};
    if (p.contains("to")) {
      if (!IsNumber(p["to"])) return MakeError("its practice's \"to\" is not a number of seconds");
      out.practice->to = p["to"].get<double>();
    }
    // Once "loop" is present, "passes" is required even if loop is false. EncodeReplay leaves both
    // out for a run without a loop, and the defaults false and 0 then stand.
    if (p.contains("loop")) {
      if (!p["loop"].is_boolean() || !p.contains("passes") || !IsInt(p["passes"]))
        return MakeError("its practice's loop is not {\"loop\": true|false, \"passes\": N}");
      out.practice->loop = p["loop"].get<bool>();
      out.practice->passes = p["passes"].get<int>();
    }
  }
  if (h.contains("start")) {
    const json& st = h["start"];
    if (!st.is_object()) return MakeError("its start is not an object");
    // Collected in a local and assigned to out.start only after all the checks below, so the
    // optional never holds a half-read start.
    ReplayStart start;
    for (auto [key, into] : {std::pair{"width", &start.width}, std::pair{"height", &start.height},
                             std::pair{"time", &start.time}, std::pair{"unscaled_time", &start.unscaledTime},
                             std::pair{"fixed_time", &start.fixedTime}, std::pair{"accumulator", &start.accumulator},
                             std::pair{"time_scale", &start.timeScale}, std::pair{"normal_speed", &start.normalSpeed},
                             std::pair{"maximum_delta_time", &start.maximumDeltaTime},
                             std::pair{"fixed_delta_time", &start.fixedDeltaTime},
                             std::pair{"pointer_x", &start.pointerX}, std::pair{"pointer_y", &start.pointerY},
                             std::pair{"rewarded_due_in", &start.rewardedDueIn},
                             std::pair{"interstitial_due_in", &start.interstitialDueIn},
                             std::pair{"ad_opened_at", &start.adOpenedAt}, std::pair{"ad_length", &start.adLength},
                             std::pair{"ad_ended_at", &start.adEndedAt}}) {
      if (!st.contains(key) || !IsNumber(st[key])) return MakeError(std::string("its start has no ") + key);
      *into = st[key].get<double>();
    }
    for (auto [key, into] : {std::pair{"rewarded_available", &start.rewardedAvailable},
                             std::pair{"interstitial_ready", &start.interstitialReady},
                             std::pair{"audio_paused", &start.audioPaused}, std::pair{"input_captured", &start.inputCaptured}}) {
      if (!st.contains(key) || !st[key].is_boolean()) return MakeError(std::string("its start has no ") + key);
      *into = st[key].get<bool>();
    }
    // A screen of a window (at most a large monitor's), a clock a session may reach, steps a frame may take.
    if (start.width < 16 || start.height < 16 || start.width > 16384 || start.height > 16384)
      return MakeError("its screen is no window's size");
    // One shared bound for the three clocks: 0 to 1e9 seconds. NaN can't reach this point, since
    // IsNumber refused it above.
    for (double t : {start.time, start.unscaledTime, start.fixedTime})
      if (t < 0 || t > 1e9) return MakeError("its start's clock is out of range");
    // timeScale may be 0, which is a stopped clock, but normalSpeed and maximumDeltaTime must be
    // above 0 and fixedDeltaTime at least 0.001.
    if (start.accumulator < 0 || start.accumulator > 60 || start.timeScale < 0 || start.timeScale > 100 ||
        start.normalSpeed <= 0 || start.normalSpeed > 1 || start.maximumDeltaTime <= 0 || start.maximumDeltaTime > 60 ||
        start.fixedDeltaTime < 0.001 || start.fixedDeltaTime > 1)
      return MakeError("its start's clock is out of range");
    // get_ref measures the string in place, so one over 256 bytes is refused before it is copied.
    for (auto [key, into] : {std::pair{"ad", &start.ad}, std::pair{"ad_song", &start.adSong}, std::pair{"ad_title", &start.adTitle}}) {
      if (!st.contains(key) || !st[key].is_string() || st[key].get_ref<const std::string&>().size() > 256)
        return MakeError(std::string("its start has no ") + key);
      *into = st[key].get<std::string>();
    }
    if (start.ad != "" && start.ad != "rewarded" && start.ad != "interstitial" && start.ad != "song_page")
      return MakeError("its start's ad '" + start.ad + "' is no ad of ours");
    // -1 is an exact marker for "not ended", not the edge of a range: -1 and 0 pass, -0.5 is
    // refused. Comparing a double with == works because -1 has an exact representation.
    if (start.adOpenedAt < 0 || start.adOpenedAt > 1e9 || start.adLength < 0 || start.adLength > 3600 ||
        (start.adEndedAt != -1 && (start.adEndedAt < 0 || start.adEndedAt > 1e9)))
      return MakeError("its start's ad is out of range");
    // The same marker rule: -1 means no load in flight, otherwise the wait must be 0 to 3600
    // seconds.
    for (double due : {start.rewardedDueIn, start.interstitialDueIn})
      if (due != -1 && (due < 0 || due > 3600)) return MakeError("its start's ad loads are out of range");
    if (std::abs(start.pointerX) > kFarthestPoint || std::abs(start.pointerY) > kFarthestPoint)
      return MakeError("its start's pointer is out of range");
    out.start = start;
  }
  // Only the outer shape is checked, and the members are kept as they come. That is why score()
  // and outcome() test the type of what they find. Without this key, result stays the empty object
  // it starts as.
  if (h.contains("result")) {
    if (!h["result"].is_object()) return MakeError("its result is not an object");
    out.result = h["result"];
  }
  return {};
}

}  // namespace

// A score stored as a float, such as 12.5, also yields 0, because only integers are taken.
int Replay::score() const {
  auto it = result.find("score");
  return it != result.end() && it->is_number_integer() ? it->get<int>() : 0;
}

std::string Replay::outcome() const {
  auto it = result.find("outcome");
  return it != result.end() && it->is_string() ? it->get<std::string>() : "";
}

// Builds the text in the order DecodeReplay relies on: the header must be the first line and the
// digest line the last.
std::string EncodeReplay(const Replay& r) {
  // The header's "frames" is not read back by ReadHeader; the decoder takes the number of frames
  // from the steps line.
  json header = {{"glyphrun_replay", r.format},
                 {"game_version", r.gameVersion},
                 {"song", r.song},
                 {"level_checksum", r.levelChecksum},
                 {"mode", std::string(ToString(r.mode))},
                 {"seed", r.seed},
                 {"assist", r.assist},
                 {"audio_offset_ms", r.audioOffsetMs},
                 {"ads", r.ads},
                 {"tap_frame", r.tapFrame},
                 {"frames", r.frames()},
                 {"result", r.result}};
  if (r.practice) {
    // "to" and "loop" are written only when set, and passes only together with loop, so a passes
    // value on a run without a loop is not kept.
    header["practice"] = {{"from", r.practice->from}, {"speed", r.practice->speed}};
    if (r.practice->to) header["practice"]["to"] = *r.practice->to;
    if (r.practice->loop) {
      header["practice"]["loop"] = true;
      header["practice"]["passes"] = r.practice->passes;
    }
  }
  if (const auto& st = r.start) {
    // ReadHeader demands each of these keys whenever "start" is present. A key renamed, added or
    // removed here needs the same change in its tables, and a new kReplayFormatVersion.
    header["start"] = {{"width", st->width}, {"height", st->height}, {"time", st->time},
                       {"unscaled_time", st->unscaledTime}, {"fixed_time", st->fixedTime},
                       {"accumulator", st->accumulator}, {"time_scale", st->timeScale},
                       {"normal_speed", st->normalSpeed}, {"maximum_delta_time", st->maximumDeltaTime},
                       {"fixed_delta_time", st->fixedDeltaTime}, {"pointer_x", st->pointerX},
                       {"pointer_y", st->pointerY}, {"rewarded_available", st->rewardedAvailable},
                       {"interstitial_ready", st->interstitialReady}, {"rewarded_due_in", st->rewardedDueIn},
                       {"interstitial_due_in", st->interstitialDueIn}, {"ad", st->ad}, {"ad_song", st->adSong},
                       {"ad_title", st->adTitle}, {"ad_opened_at", st->adOpenedAt}, {"ad_length", st->adLength},
                       {"ad_ended_at", st->adEndedAt}, {"audio_paused", st->audioPaused},
                       {"input_captured", st->inputCaptured}};
  }
  std::string out = Line(header);
  // Written even for a run without steps, with a count of 0.
  out += Line(json::array({"steps", r.frames(), PackSteps(r.steps)}));
  for (const ReplayEvent& e : r.events) out += Line(EventLine(e));
  for (const ReplayAdAnswer& a : r.adAnswers) out += Line(json::array({"a", a.frame, a.answer}));
  // The argument is evaluated before the append, so the digest covers the text up to and including
  // the newline before this line, which is exactly the `body` that DecodeReplay hashes.
  out += Line(json::array({"end", Hex(Digest64::Of(out.data(), out.size()))}));
  return out;
}

// Unpacks if needed, verifies the closing digest, and only then parses line by line through
// ReadHeader and ReadBodyLine. Checks that need the whole replay come last.
Result<Replay> DecodeReplay(std::string_view packed) {
  if (packed.size() > kMaxReplayBytes) return MakeError("it is larger than a replay can be");
  // Declared outside the if because `packed` is pointed at it below, and the views taken from it
  // are used until the function returns.
  std::string unpacked;
  if (LooksGzipped(packed)) {
    // The size bound is passed on for the unpacked text as well, since a small gzip stream can
    // expand to far more than its own size.
    auto text = Gunzip(packed, kMaxReplayBytes);
    if (!text) return text.error();
    unpacked = std::move(*text);
    packed = unpacked;
  }
  const std::string_view bytes = packed;
  if (bytes.empty() || bytes.back() != '\n') return MakeError("it is cut short");
  // The closing line holds the digest of everything before it.
  const size_t lastStart = bytes.rfind('\n', bytes.size() - 2);
  // The search starts at size - 2 to skip the final newline. For "A\nB\n", 4 bytes long, it starts
  // at index 2 and finds index 1, so body is "A\n" and the closing line is "B\n".
  if (lastStart == std::string_view::npos) return MakeError("it is cut short");
  const std::string_view body = bytes.substr(0, lastStart + 1);
  // With exceptions turned off, bad JSON gives a discarded value, which fails the is_array test
  // below and is reported as a file cut short.
  const json closing = json::parse(bytes.substr(lastStart + 1), nullptr, false);
  if (!closing.is_array() || closing.size() != 2 || closing[0] != "end" || !closing[1].is_string())
    return MakeError("it is cut short (no closing line)");
  if (closing[1].get<std::string>() != Hex(Digest64::Of(body.data(), body.size())))
    return MakeError("it is damaged (its digest does not match its contents)");
  Replay out;
  size_t at = 0;
  bool first = true;
  // Parsing is told not to throw; the catch is for JSON accesses and conversions inside ReadHeader
  // and ReadBodyLine, so that they too end as an error result.
  try {
    while (at < body.size()) {
      // Always finds a newline, because body ends with one. The last pass therefore leaves `at`
      // equal to body.size() and ends the loop.
      const size_t end = body.find('\n', at);
      const std::string_view text = body.substr(at, end - at);
      at = end + 1;
      if (text.size() > kMaxLineBytes) return MakeError("a line is longer than a replay's lines are");
      const json line = json::parse(text, nullptr, false);
      // Blank lines are not skipped: an empty text does not parse, so it is refused here.
      if (line.is_discarded()) return MakeError("a line is not JSON");
      if (first) {
        if (Status s = ReadHeader(line, out); !s) return s.error();
        first = false;
        continue;
      }
      if (Status s = ReadBodyLine(line, out); !s) return s.error();
    }
  } catch (const json::exception& e) {
    return MakeError(std::string("an entry is malformed: ") + e.what());
  }
  if (first) return MakeError("it has no header");
  // Waits until all lines are read, because the steps line that sets the frame count may stand
  // after the events. With 100 steps, frame 100 is the last one allowed.
  for (const ReplayEvent& e : out.events)
    if (e.frame > out.frames()) return MakeError("an input event names frame " + std::to_string(e.frame) + " past its last");
  // 0 is allowed and means that no input started the run.
  if (out.tapFrame < 0 || out.tapFrame > out.frames()) return MakeError("its tap frame is past its last frame");
  return out;
}

Result<Replay> ReadReplayFile(const std::filesystem::path& file) {
  auto bytes = ReadFileText(file, kMaxReplayBytes + 1);
  if (!bytes) return MakeError("cannot read the replay " + file.string() + ": " + bytes.message());
  auto replay = DecodeReplay(*bytes);
  // DecodeReplay's reasons are fragments such as "it is cut short" that don't name the file, so
  // the path is added here.
  if (!replay) return MakeError("the replay " + file.string() + " is refused: " + replay.message());
  return replay;
}

Status WriteReplayFile(const std::filesystem::path& file, const Replay& replay) {
  std::error_code ec;
  // A bare file name has no parent to create. The error code keeps create_directories from
  // throwing and is not examined, as a folder that could not be made shows up as a failed write on
  // the next line.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  return WriteFileAtomic(file, Gzip(EncodeReplay(replay)));
}

}  // namespace glyph
