// log.cpp: the log's sinks and its echo to stderr.
#include "engine/log.h"

#include <cstdio>
#include <mutex>

namespace glyph {
namespace {
struct LogState {
  // Held while the sinks are called, so a sink removed from another thread is never called
  // after RemoveSink returns; recursive, so a sink may write to the log on its own thread.
  std::recursive_mutex mutex;
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextToken = 1;
  bool quiet = false;
  LogLevel minimum = LogLevel::Info;
};
LogState& State() {
  // Built at first use, so statics in other source files can log while they are being initialized.
  static LogState state;
  return state;
}
const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogLine line{level, std::string(text)};
  std::lock_guard lock(State().mutex);
  // A copy: a sink that writes or adds a sink must not change the list being walked.
  std::vector<Sink> sinks;
  for (auto& [token, sink] : State().sinks) sinks.push_back(sink);
  if (!State().quiet && level >= State().minimum)
    std::fprintf(stderr, "[%s] %s\n", LevelName(level), line.text.c_str());
  for (auto& sink : sinks) sink(line);
}

void Log::SetQuiet(bool quiet) {
  std::lock_guard lock(State().mutex);
  State().quiet = quiet;
}

void Log::SetMinimumLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().minimum = level;
}

int Log::AddSink(Sink sink) {
  std::lock_guard lock(State().mutex);
  // Tokens count up and are not handed out again after a removal, so an old token cannot remove a
  // newer sink.
  int token = State().nextToken++;
  State().sinks.emplace_back(token, std::move(sink));
  return token;
}

void Log::RemoveSink(int token) {
  std::lock_guard lock(State().mutex);
  auto& sinks = State().sinks;
  for (auto it = sinks.begin(); it != sinks.end(); ++it) {
    if (it->first == token) { sinks.erase(it); return; }
  }
}

LogCapture::LogCapture() {
  token_ = Log::AddSink([this](const LogLine& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
  });
}
LogCapture::~LogCapture() { Log::RemoveSink(token_); }

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }

int LogCapture::Count(LogLevel level, std::string_view text) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& line : lines_) {
    // An empty text is found at position 0, so it counts each line of that level.
    if (line.level == level && line.text.find(text) != std::string::npos) ++n;
  }
  return n;
}

int LogCapture::CountLevel(LogLevel level) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& line : lines_) n += line.level == level;
  return n;
}

}  // namespace glyph
