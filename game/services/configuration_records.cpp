// configuration_records.cpp: reading the records from JSON.
#include "game/services/configuration_records.h"

#include <nlohmann/json.hpp>

#include "engine/time.h"
#include "game/core/json_document.h"

namespace glyph {
namespace {

// Turns JSON text into typed configuration records. Each FromJson parses the text, requires an
// object at the top and fills a fresh record through Member, so one bad member gives no record
// instead of a half-filled one. GetKey chooses between the two stored keys on each call.
constexpr int kIosPlatformCode = 8;

// Reads a member into `out` when present; false when it has the wrong kind.
template <class T>
bool Member(const nlohmann::json& doc, const char* name, T& out) {
  auto it = doc.find(name);
  // An absent or null member still succeeds and leaves `out` at its default, so consent stays
  // false.
  if (it == doc.end() || it->is_null()) return true;
  if constexpr (std::is_same_v<T, bool>) {
    // Nothing is converted: a consent of 1 or "true" refuses the whole record.
    if (!it->is_boolean()) return false;
  } else {
    if (!it->is_string()) return false;
  }
  out = it->get<T>();
  return true;
}

}  // namespace

std::string IronSourceConfiguration::GetKey() const {
  return Application::platformCode() == kIosPlatformCode ? appKeyIos : appKeyAndroid;
}

std::optional<IronSourceConfiguration> IronSourceConfiguration::FromJson(std::string_view text) {
  auto parsed = ParseJsonDocument(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const nlohmann::json& doc = *parsed;
  IronSourceConfiguration c;
  if (!Member(doc, "appKeyIos", c.appKeyIos) || !Member(doc, "appKeyAndroid", c.appKeyAndroid) ||
      !Member(doc, "consent", c.consent))
    return std::nullopt;
  return c;
}

std::optional<AppsflyerConfiguration> AppsflyerConfiguration::FromJson(std::string_view text) {
  auto parsed = ParseJsonDocument(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const nlohmann::json& doc = *parsed;
  AppsflyerConfiguration c;
  if (!Member(doc, "devKey", c.devKey) || !Member(doc, "appId", c.appId)) return std::nullopt;
  return c;
}

}  // namespace glyph
