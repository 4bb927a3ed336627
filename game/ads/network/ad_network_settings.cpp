// ad_network_settings.cpp: reading the ad network's settings file.
#include "game/ads/network/ad_network_settings.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/read_range.h"
#include "game/core/json_document.h"

namespace glyph {

// Turns the ad network's JSON settings into an AdNetworkSettings. Parse starts from the defaults
// and overwrites the members it finds: a top-level member of the wrong type ends it with a
// message, while a number out of range is clamped and kept. Load reads the resource, hands it to
// Parse and falls back to the defaults, so its callers always receive usable settings.
std::optional<AdOutcome> ParseAdOutcome(std::string_view text) {
  if (text == "fill") return AdOutcome::Fill;
  if (text == "nofill") return AdOutcome::NoFill;
  if (text == "fail") return AdOutcome::Fail;
  // The match is exact and case-sensitive, so "Fill" ends here and Parse reports it as an error.
  return std::nullopt;
}

const char* ToString(AdOutcome outcome) {
  switch (outcome) {
    case AdOutcome::Fill: return "fill";
    case AdOutcome::NoFill: return "nofill";
    case AdOutcome::Fail: return "fail";
  }
  // Reached only by a value outside the enumerators; it gives every path a return.
  return "fill";
}

std::optional<AdNetworkSettings> AdNetworkSettings::Parse(std::string_view json, std::string* error,
                                                          std::string_view where) {
  // Lets each check report and leave in one statement; error may be null, and the partly filled
  // settings are dropped.
  auto fail = [error](std::string why) -> std::optional<AdNetworkSettings> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  auto parsed = ParseJsonDocument(json);
  if (!parsed) return fail(parsed.message());
  const nlohmann::json& doc = *parsed;
  if (!doc.is_object()) return fail("not a JSON object");
  AdNetworkSettings s;
  // Numbers past their range (docs/architecture.md's table) are clamped, with a warning.
  auto named = [&](const char* name) { return std::string("\"") + name + "\" of " + std::string(where); };
  // True means absent or read, false means not a number. An absent member leaves the default in
  // out; 900 becomes 600.
  auto seconds = [&](const char* name, double& out) {
    auto it = doc.find(name);
    if (it == doc.end()) return true;
    if (!it->is_number()) return false;
    out = ClampRead(it->get<double>(), 0.0, kLongestSeconds, named(name));
    return true;
  };
  // The clamp runs on the 64-bit value before the narrowing cast, so the cast cannot overflow: a
  // rewardAmount of 5000000 becomes 1000000. On false, out is untouched.
  auto whole = [&](const nlohmann::json& value, int64_t lo, int64_t hi, const char* name, int& out) {
    const std::optional<int64_t> number = JsonWholeNumber(value);
    if (!number) return false;
    out = static_cast<int>(ClampRead(*number, lo, hi, named(name)));
    return true;
  };
  auto integer = [&](const char* name, int& out) {
    auto it = doc.find(name);
    return it == doc.end() || whole(*it, INT32_MIN, INT32_MAX, name, out);
  };
  if (auto it = doc.find("outcome"); it != doc.end()) {
    auto outcome = it->is_string() ? ParseAdOutcome(it->get<std::string>()) : std::nullopt;
    if (!outcome) return fail("\"outcome\" is fill, nofill or fail");
    s.outcome = *outcome;
  }
  for (const char* name : {"fill_rate"}) {
    auto it = doc.find(name);
    if (it == doc.end()) continue;
    if (!it->is_number()) return fail("\"fill_rate\" is a share from 0 to 1");
    s.fillRate = ClampRead(it->get<double>(), 0.0, 1.0, named(name));
  }
  struct Seconds {
    const char* name;
    double* field;
  };
  // Each entry pairs a JSON name with the field it fills, so a new duration needs one more entry
  // here. The first bad one ends the parse.
  for (Seconds f : {Seconds{"load_delay_seconds", &s.loadDelaySeconds}, Seconds{"show_delay_seconds", &s.showDelaySeconds},
                    Seconds{"video_seconds", &s.videoSeconds}, Seconds{"interstitial_seconds", &s.interstitialSeconds},
                    Seconds{"auto_close_seconds", &s.autoCloseSeconds}, Seconds{"music_seconds", &s.musicSeconds}}) {
    if (!seconds(f.name, *f.field)) return fail(std::string("\"") + f.name + "\" is a number of seconds");
  }
  struct Integer {
    const char* name;
    int* field;
  };
  for (Integer f : {Integer{"no_fill_code", &s.noFillCode}, Integer{"load_failure_code", &s.loadFailureCode},
                    Integer{"show_failure_code", &s.showFailureCode}, Integer{"seed", &s.seed}}) {
    if (!integer(f.name, *f.field)) return fail(std::string("\"") + f.name + "\" is a whole number");
  }
  if (auto it = doc.find("default_placement"); it != doc.end()) {
    if (!it->is_string()) return fail("\"default_placement\" is a name");
    s.defaultPlacement = it->get<std::string>();
  }
  if (auto it = doc.find("placements"); it != doc.end()) {
    if (!it->is_array()) return fail("\"placements\" is a list");
    // A list in the file replaces the default placement instead of adding to it, so an empty list
    // leaves none.
    s.placements.clear();
    for (const auto& p : *it) {
      // The object test must come first, since value() throws on anything else. A missing name
      // reads as null and fails the string test like a wrong type.
      if (!p.is_object() || !p.value("placementName", nlohmann::json()).is_string())
        return fail("each placement has a \"placementName\"");
      AdNetworkPlacementSetting placement;
      placement.placementName = p["placementName"].get<std::string>();
      // Reward members are optional: one of the wrong type is passed over and keeps its default,
      // an empty name or 0.
      if (auto r = p.find("rewardName"); r != p.end() && r->is_string()) placement.rewardName = r->get<std::string>();
      if (auto a = p.find("rewardAmount"); a != p.end()) (void)whole(*a, 0, kLargestReward, "rewardAmount", placement.rewardAmount);
      s.placements.push_back(std::move(placement));
    }
  }
  return s;
}

AdNetworkSettings AdNetworkSettings::Load() {
  // No file is a normal case and gives the defaults without a warning.
  auto text = LoadJsonResource("AdNetwork");
  if (!text) return {};
  std::string error;
  auto parsed = Parse(*text, &error, "AdNetwork.json");
  if (!parsed) {
    Log::Warning("AdNetwork settings: " + error + "; the defaults are used");
    return {};
  }
  return *parsed;
}

}  // namespace glyph
