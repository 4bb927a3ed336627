// development.h: the service framework's log switch. Logging cannot be switched off in a debug build.
#pragma once
#include <string_view>

namespace glyph {

enum class LogType { Error, Assert, Warning, Log, Exception };

class Development {
 public:
  static inline bool isActiveLog = true;

  // On when asked, else the build's debug flag.
  static void SetActiveLog(bool isActive);
  // Errors and exceptions to the error log, warnings to the warning log, Log to the information
  // log; Assert writes nothing. Nothing at all while logging is off.
  static void Log(std::string_view text, LogType level = LogType::Log);
};

}  // namespace glyph
