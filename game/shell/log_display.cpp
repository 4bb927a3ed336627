// log_display.cpp: newest line first.
#include "game/shell/log_display.h"

#include "engine/ui.h"

namespace glyph {

// Puts each new line in front of the full log, which grows even without a label, then shows all of
// it or just the newest m_shownLines.
void LogDisplay::Log(const std::string& msg, const std::string& tag) {
  m_stringBuilder.insert(0, "[" + tag + "] " + msg + "\n");
  if (!m_text) return;
  size_t end = std::string::npos;
  if (m_shownLines > 0) {
    end = 0;
    for (int line = 0; line < m_shownLines && end != std::string::npos; ++line) {
      end = m_stringBuilder.find('\n', end);
      if (end != std::string::npos) ++end;
    }
  }
  // No cut position means no limit was set or the log has fewer lines than the limit.
  m_text->text = end == std::string::npos ? m_stringBuilder : m_stringBuilder.substr(0, end);
}

}  // namespace glyph
