// resources.h: the resource store. Texts come from the content folder's Resources/ (by path
// without extension, e.g. "Levels/Divevidav" reads Resources/Levels/Divevidav.txt); records are
// values the game registers by name at start-up (a scene's packed level, configuration records).
#pragma once
#include <any>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/result.h"

namespace glyph {

class Resources {
 public:
  // Reads Resources/<path>.txt (or .json); an error when absent, unreadable or larger than `limit`.
  static Result<std::string> LoadText(const std::string& path, size_t limit = SIZE_MAX);
  // The file LoadText reads for `path`; nothing when there is none.
  static std::optional<std::filesystem::path> TextPath(const std::string& path);

  template <class T>
  static void Register(const std::string& name, T value) {
    std::lock_guard lock(Mutex());
    Records()[name] = std::make_shared<std::any>(std::move(value));
    Makers().erase(name);
  }
  // A record dear to make that may never be asked for: `make` runs on its first Load (outside the
  // store's lock, on the loading thread) and is expected to Register it; a make that registers
  // nothing leaves no record (Load returns null) and is not run again.
  static void RegisterMaker(const std::string& name, std::function<void()> make);
  // The record of that name and type, or null.
  template <class T>
  static std::shared_ptr<const T> Load(const std::string& name) {
    std::shared_ptr<std::any> record = Find(name);
    if (!record) return nullptr;
    const T* value = std::any_cast<T>(record.get());
    if (!value) return nullptr;
    return std::shared_ptr<const T>(record, value);
  }
  // Whether a record of that name is registered or would be made on its Load.
  static bool Has(const std::string& name);
  static void Clear();

 private:
  // The record, made first when only its maker is registered.
  static std::shared_ptr<std::any> Find(const std::string& name);
  static std::map<std::string, std::shared_ptr<std::any>>& Records();
  static std::map<std::string, std::function<void()>>& Makers();
  static std::mutex& Mutex();
};

}  // namespace glyph
