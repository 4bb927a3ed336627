// development.cpp: the framework's log switch.
#include "game/services/development.h"

#include "engine/log.h"
#include "engine/time.h"

namespace glyph {

// Sends framework log text to the engine log that fits its level once a shared flag lets it
// through; the flag starts true, so lines can be written before SetActiveLog runs.
void Development::SetActiveLog(bool isActive) { isActiveLog = isActive || Application::isDebugBuild(); }

void Development::Log(std::string_view text, LogType level) {
  if (!isActiveLog) return;
  switch (level) {
    case LogType::Error:
    case LogType::Exception: glyph::Log::Error(text); break;
    case LogType::Warning: glyph::Log::Warning(text); break;
    case LogType::Log: glyph::Log::Info(text); break;
    case LogType::Assert: break;
  }
}

}  // namespace glyph
