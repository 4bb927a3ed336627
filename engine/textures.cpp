// textures.cpp: the sprite store (painters, images, PNGs from the content folder).
#include "engine/textures.h"

#include <atomic>
#include <map>
#include <mutex>

#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"

namespace glyph {

// Sprite names are resolved through one locked store holding painters and images, with PNG files
// read on demand and cached beside the registered images. Draw asks Resolve, which tries painters
// first and then Image, and either runs the painter, adds an image to the draw list or fills a
// rectangle. The mutex is not recursive, so each method lets go of it before calling another that
// locks.
Result<TextureImage> LoadPng(const std::filesystem::path& path) {
  auto bytes = ReadFileBytes(path);
  if (!bytes) return MakeError(path.string() + ": " + bytes.message());
  auto image = DecodePng(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (!image) return MakeError(path.string() + ": " + image.message());
  return image;
}

// ---- store ----
namespace {
struct Store {
  std::mutex mutex;
  std::map<std::string, Textures::Painter, std::less<>> painters;
  std::map<std::string, std::shared_ptr<const TextureImage>, std::less<>> images;  // null = looked up, absent
};
Store& S() {
  static Store s;
  return s;
}
// Counts from 1, so an image that has passed through the store never carries the default version
// 0.
std::atomic<uint64_t> g_version{1};
std::atomic<uint64_t> g_generation{1};

// The name becomes part of a path: "ui/dot" reads ui/dot.png under Textures, while a leading '/'
// would make std::filesystem drop the folder in front of it.
bool SafeName(const std::string& name) {
  return !name.empty() && name.find("..") == std::string::npos && name.find('\\') == std::string::npos &&
         name.front() != '/';
}
}  // namespace

void Textures::RegisterPainter(const std::string& name, Painter painter) {
  std::lock_guard lock(S().mutex);
  S().painters[name] = std::move(painter);
  ++g_generation;
}

void Textures::RegisterImage(const std::string& name, TextureImage image) {
  image.version = g_version++;
  std::lock_guard lock(S().mutex);
  S().images[name] = std::make_shared<const TextureImage>(std::move(image));
  ++g_generation;
}

void Textures::Unregister(const std::string& name) {
  std::lock_guard lock(S().mutex);
  S().painters.erase(name);
  // This also forgets a cached PNG or a remembered absence, so the next Image call looks on disk
  // again. Those already holding the shared pointer keep their pixels.
  S().images.erase(name);
  ++g_generation;
}

void Textures::Clear() {
  std::lock_guard lock(S().mutex);
  S().painters.clear();
  S().images.clear();
  ++g_generation;
}

uint64_t Textures::Generation() { return g_generation.load(std::memory_order_relaxed); }

std::shared_ptr<const TextureImage> Textures::Image(const std::string& name) {
  {
    std::lock_guard lock(S().mutex);
    if (auto it = S().images.find(name); it != S().images.end()) return it->second;
  }
  std::shared_ptr<const TextureImage> found;
  if (SafeName(name)) {
    std::error_code ec;
    auto path = Folders::ResourcesPath() / "Textures" / (name + ".png");
    // With the error code given, a path that can't be examined counts as absent and does not
    // throw.
    if (std::filesystem::is_regular_file(path, ec)) {
      auto image = LoadPng(path);
      if (image) {
        image->version = g_version++;
        found = std::make_shared<const TextureImage>(std::move(image.value()));
      } else {
        Log::Warning("texture " + name + ": " + image.message());
      }
    }
  }
  std::lock_guard lock(S().mutex);
  S().images[name] = found;  // absent names are remembered too: no disk look-up every frame
  return found;
}

Textures::Kind Textures::Resolve(const std::string& name) {
  if (name.empty()) return Kind::Missing;
  {
    std::lock_guard lock(S().mutex);
    if (S().painters.count(name)) return Kind::Painter;
  }
  return Image(name) ? Kind::Texture : Kind::Missing;
}

bool Textures::Paint(DrawList& list, const std::string& name, Rect rect, Color tint) {
  Painter painter;
  {
    std::lock_guard lock(S().mutex);
    auto it = S().painters.find(name);
    if (it == S().painters.end()) return false;
    // Copied so that the painter runs without the lock: it may draw other sprites through this
    // store, and it stays valid if its name is unregistered meanwhile.
    painter = it->second;
  }
  painter(list, rect, tint);
  return true;
}

void Textures::Draw(DrawList& list, const std::string& name, Rect rect, Color tint, Vec2 uvOffset, Vec2 uvScale) {
  switch (Resolve(name)) {
    case Kind::Painter: Paint(list, name, rect, tint); break;
    case Kind::Texture: list.Image(name, rect, tint, uvOffset, uvScale); break;
    case Kind::Missing: list.FillRect(rect, tint); break;
  }
}

}  // namespace glyph
