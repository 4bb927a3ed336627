// log_display.h: a small on-screen log for the test scenes of the services: every line logged so
// far, the newest on top.
#pragma once
#include <string>

#include "engine/component.h"

namespace glyph {

class Text;

class LogDisplay : public Component {
 public:
  Text* m_text = nullptr;       // where the log shows
  std::string m_stringBuilder;  // every line so far, newest first
  // How many of the newest lines the label shows (0: all of them); a label does not clip, so a
  // screen with a box for its log keeps a long session's lines inside it.
  int m_shownLines = 0;

  // Puts "[tag] msg" and a line break in front of the text and shows it all.
  void Log(const std::string& msg, const std::string& tag);
  void LogError(const std::string& msg) { Log(msg, "ERROR"); }
};

}  // namespace glyph
