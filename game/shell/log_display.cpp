// log_display.cpp: newest line first.
#include "game/shell/log_display.h"

#include "engine/ui.h"

namespace glyph {

void LogDisplay::Log(const std::string& msg, const std::string& tag) {
  m_stringBuilder.insert(0, "[" + tag + "] " + msg + "\n");
  if (m_text) m_text->text = m_stringBuilder;
}

}  // namespace glyph
