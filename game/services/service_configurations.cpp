// service_configurations.cpp: reading the switches and the case-blind key test.
#include "game/services/service_configurations.h"

#include <nlohmann/json.hpp>

#include "game/core/json_document.h"

namespace glyph {
namespace {

// Holds the process-wide list of packages forced off, which SetPackagesOffForRun fills and Load
// copies in front of the entries Parse read from the resource. IsEnable stops at the first
// matching entry, so the forced ones win. Configurations loaded earlier keep their own copy and do
// not see a later change to the list.
std::vector<std::string>& PackagesOffForRun() {
  static std::vector<std::string> keys;
  return keys;
}

}  // namespace

bool ServiceConfigurations::SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Folds only A to Z, whatever the locale; other bytes must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool ServiceConfigurations::IsEnable(std::string_view serviceName) const {
  if (serviceName.empty()) return true;
  for (const ServiceConfiguration& c : configs) {
    if (SameKey(c.name, serviceName)) return c.enable;
  }
  return true;
}

ServiceConfigurations ServiceConfigurations::Parse(std::string_view text) {
  ServiceConfigurations out;
  auto parsed = ParseJsonDocument(text);
  if (!parsed || !parsed->is_object()) return out;
  const nlohmann::json& doc = *parsed;
  auto it = doc.find("configs");
  if (it == doc.end() || it->is_null()) return out;
  if (!it->is_array()) return out;
  std::vector<ServiceConfiguration> configs;
  for (const auto& entry : *it) {
    // Entries collect in a local vector, so leaving here drops the good ones before it too and
    // `out` stays empty.
    if (!entry.is_object()) return out;
    ServiceConfiguration c;
    // Members left out keep the record's defaults; a member of the wrong kind is a file that
    // does not parse.
    if (auto n = entry.find("name"); n != entry.end() && !n->is_null()) {
      if (!n->is_string()) return out;
      c.name = n->get<std::string>();
    }
    // Without this member the entry stays off: {"name": "x"} alone disables x. Unlike a null name,
    // a null here fails the boolean test and voids the file.
    if (auto e = entry.find("enable"); e != entry.end()) {
      if (!e->is_boolean()) return out;
      c.enable = e->get<bool>();
    }
    configs.push_back(std::move(c));
  }
  out.configs = std::move(configs);
  return out;
}

ServiceConfigurations ServiceConfigurations::Load() {
  auto text = LoadJsonResource("ServiceConfigurations");
  ServiceConfigurations out = text ? Parse(*text) : ServiceConfigurations{};
  std::vector<ServiceConfiguration> forced;
  for (const std::string& key : PackagesOffForRun()) forced.push_back({key, false});
  // With "ads" forced off and {"name": "Ads", "enable": true} in the resource, IsEnable("ads")
  // meets the forced entry first and returns false.
  out.configs.insert(out.configs.begin(), forced.begin(), forced.end());
  return out;
}

void ServiceConfigurations::SetPackagesOffForRun(std::vector<std::string> keys) { PackagesOffForRun() = std::move(keys); }

}  // namespace glyph
