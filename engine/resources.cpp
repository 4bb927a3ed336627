// resources.cpp: texts from the content folder and named records.
#include "engine/resources.h"

#include "engine/files.h"
#include "engine/folders.h"

namespace glyph {

std::map<std::string, std::shared_ptr<std::any>>& Resources::Records() {
  static std::map<std::string, std::shared_ptr<std::any>> records;
  return records;
}
std::mutex& Resources::Mutex() {
  static std::mutex m;
  return m;
}

std::optional<std::filesystem::path> Resources::TextPath(const std::string& path) {
  if (path.find("..") != std::string::npos) return std::nullopt;
  auto base = Folders::ResourcesPath() / path;
  for (const char* ext : {".txt", ".json", ""}) {
    auto candidate = base;
    candidate += ext;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

Result<std::string> Resources::LoadText(const std::string& path, size_t limit) {
  if (path.find("..") != std::string::npos) return MakeError("resource path '" + path + "' may not leave Resources/");
  if (auto file = TextPath(path)) return ReadFileText(*file, limit);
  return MakeError("no resource '" + path + "' in " + Folders::ResourcesPath().string());
}

bool Resources::Has(const std::string& name) {
  std::lock_guard lock(Mutex());
  return Records().count(name) > 0;
}

void Resources::Clear() {
  std::lock_guard lock(Mutex());
  Records().clear();
}

}  // namespace glyph
