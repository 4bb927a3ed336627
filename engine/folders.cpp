// folders.cpp: one resolver for the content and persistent-data folders.
#include "engine/folders.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>

#ifndef GLYPH_SOURCE_CONTENT_DIR
#define GLYPH_SOURCE_CONTENT_DIR ""
#endif

namespace glyph {
namespace fs = std::filesystem;

namespace {
struct FolderState {
  fs::path data;
  fs::path persistent;
  bool configured = false;
};
FolderState& State() {
  static FolderState s;
  return s;
}

// The value of `--name VALUE` or `--name=VALUE` (the last one given), removed from argv; nullopt
// when the flag is absent. A flag with no value after it is an error.
Result<std::optional<std::string>> TakeFlag(int& argc, char** argv, const char* name) {
  std::optional<std::string> value;
  std::string eq = std::string(name) + "=";
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == name) {
      if (i + 1 >= argc) return MakeError(std::string(name) + " needs a folder");
      value = argv[++i];
      continue;
    }
    if (arg.rfind(eq, 0) == 0) {
      value = arg.substr(eq.size());
      continue;
    }
    argv[out++] = argv[i];
  }
  argc = out;
  return value;
}

// An environment variable set to nothing is a mistake (an unset shell variable expanded), not a
// request for the default folder.
Status CheckNotEmpty(const char* variable) {
  const char* value = std::getenv(variable);
  if (value && !*value) return MakeError(std::string(variable) + " is set but empty; unset it or name a folder");
  return {};
}

// The running binary's path: the system's own answer where there is one (a binary started by a
// bare name through PATH has no folder in argv[0]), else argv[0].
std::string RunningBinary(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self.string();
  return argv0 ? argv0 : "";
}

void EnsureConfigured() {
  if (!State().configured) Folders::Configure("", "", "");
}
}  // namespace

fs::path Folders::ResolveContent(const std::string& flag, const char* env, const std::string& argv0) {
  if (!flag.empty()) return fs::path(flag);
  if (env && *env) return fs::path(env);
  std::error_code ec;
  // An installed binary uses the content installed beside it, even when the source tree it was
  // built from is still there.
  if (!argv0.empty()) {
    fs::path exe = fs::weakly_canonical(fs::path(argv0), ec);
    fs::path installed = exe.parent_path() / ".." / "share" / "glyphrun";
    if (fs::is_directory(installed / "Resources", ec)) return fs::weakly_canonical(installed, ec);
  }
  fs::path source = GLYPH_SOURCE_CONTENT_DIR;
  if (!source.empty() && fs::is_directory(source / "Resources", ec)) return source;
  return source.empty() ? fs::path("content") : source;
}

fs::path Folders::ResolvePersistent(const std::string& flag, const char* env, const char* xdgDataHome,
                                    const char* home) {
  if (!flag.empty()) return fs::path(flag);
  if (env && *env) return fs::path(env);
  if (xdgDataHome && *xdgDataHome) return fs::path(xdgDataHome) / "glyphrun";
  if (home && *home) return fs::path(home) / ".local" / "share" / "glyphrun";
  return fs::temp_directory_path() / "glyphrun";
}

Status Folders::Configure(int& argc, char** argv) {
  auto content = TakeFlag(argc, argv, "--content-dir");
  if (!content) return content.error();
  auto data = TakeFlag(argc, argv, "--data-dir");
  if (!data) return data.error();
  if (*content && (*content)->empty()) return MakeError("--content-dir is empty; name a folder");
  if (*data && (*data)->empty()) return MakeError("--data-dir is empty; name a folder");
  if (Status s = CheckNotEmpty("GLYPHRUN_CONTENT_DIR"); !s) return s;
  if (Status s = CheckNotEmpty("GLYPHRUN_DATA_DIR"); !s) return s;
  Configure(content->value_or(""), data->value_or(""), RunningBinary(argc > 0 ? argv[0] : ""));
  return {};
}

void Folders::Configure(const std::string& contentOverride, const std::string& dataOverride,
                        const std::string& argv0) {
  State().data = ResolveContent(contentOverride, std::getenv("GLYPHRUN_CONTENT_DIR"), argv0);
  State().persistent = ResolvePersistent(dataOverride, std::getenv("GLYPHRUN_DATA_DIR"),
                                         std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  State().configured = true;
}

const fs::path& Folders::DataPath() {
  EnsureConfigured();
  return State().data;
}
fs::path Folders::ResourcesPath() { return DataPath() / "Resources"; }
fs::path Folders::StreamingAssetsPath() { return DataPath() / "StreamingAssets"; }
const fs::path& Folders::PersistentDataPath() {
  EnsureConfigured();
  return State().persistent;
}
void Folders::SetPersistentDataPath(const fs::path& path) {
  EnsureConfigured();
  State().persistent = path;
}
void Folders::SetDataPath(const fs::path& path) {
  EnsureConfigured();
  State().data = path;
}

}  // namespace glyph
