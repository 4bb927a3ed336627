// resources.cpp: texts from the content folder and named records.
#include "engine/resources.h"

#include "engine/files.h"
#include "engine/folders.h"

namespace glyph {

// Serves texts from disk and keeps named records in memory, either ready-made or as makers run on
// first request. Both maps and the mutex are function-local statics, so they are built on first
// use. The map accessors do not lock; callers hold the mutex, which is not recursive, so makers
// run with it released.
std::map<std::string, std::shared_ptr<std::any>>& Resources::Records() {
  static std::map<std::string, std::shared_ptr<std::any>> records;
  return records;
}
std::map<std::string, std::function<void()>>& Resources::Makers() {
  static std::map<std::string, std::function<void()>> makers;
  return makers;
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
    // Appends rather than replaces an extension: "a.b" tries "a.b.txt", "a.b.json", then "a.b"
    // itself.
    candidate += ext;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

Result<std::string> Resources::LoadText(const std::string& path, size_t limit) {
  // TextPath refuses these paths too, but its empty result would read as "no resource" here.
  if (path.find("..") != std::string::npos) return MakeError("resource path '" + path + "' may not leave Resources/");
  if (auto file = TextPath(path)) return ReadFileText(*file, limit);
  return MakeError("no resource '" + path + "' in " + Folders::ResourcesPath().string());
}

void Resources::RegisterMaker(const std::string& name, std::function<void()> make) {
  std::lock_guard lock(Mutex());
  // Find looks at records first, so an old record would hide the new maker.
  Records().erase(name);
  Makers()[name] = std::move(make);
}

std::shared_ptr<std::any> Resources::Find(const std::string& name) {
  std::function<void()> make;
  {
    std::lock_guard lock(Mutex());
    if (auto it = Records().find(name); it != Records().end()) return it->second;
    auto maker = Makers().find(name);
    if (maker == Makers().end()) return nullptr;
    make = maker->second;  // a copy: the maker may register other records, or this one again
  }
  make();  // unlocked: it registers through Register
  std::lock_guard lock(Mutex());
  Makers().erase(name);  // made once: a maker that registered nothing is not asked again
  // Looked up afresh, since make() may have changed the map while it was unlocked.
  auto it = Records().find(name);
  return it == Records().end() ? nullptr : it->second;
}

bool Resources::Has(const std::string& name) {
  std::lock_guard lock(Mutex());
  return Records().count(name) > 0 || Makers().count(name) > 0;
}

void Resources::Clear() {
  std::lock_guard lock(Mutex());
  // Records already handed out live on through their shared pointers.
  Records().clear();
  Makers().clear();
}

}  // namespace glyph
