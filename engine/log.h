// log.h: the game's log with three levels; tests capture it and assert on its lines.
#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Where lines go besides any capture: stderr by default. A quiet log writes nothing to stderr.
  static void SetQuiet(bool quiet);
  static void SetMinimumLevel(LogLevel level);  // lines below it are not echoed (still captured)

  // A sink sees every line; returns a token to remove it.
  using Sink = std::function<void(const LogLine&)>;
  static int AddSink(Sink sink);
  static void RemoveSink(int token);
};

// Captures every line while alive; tests use it to check what was logged. Lines may come from
// any thread (the analytics suite's, remote configuration's and messaging's workers log too), so
// the capture keeps them under a lock and hands out copies.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  bool Contains(LogLevel level, std::string_view text) const;  // a line of that level containing text
  int Count(LogLevel level, std::string_view text) const;
  int CountLevel(LogLevel level) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  int token_;
};

}  // namespace glyph
