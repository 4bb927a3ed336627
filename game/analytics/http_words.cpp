// http_words.cpp: the parts of an HTTP exchange read without a client: a Retry-After line, an address.
#include <cctype>
#include <cstdlib>

#include "game/analytics/http_client.h"

namespace glyph {

long RetryAfterSeconds(std::string_view headerLine) {
  std::string line(headerLine);
  std::string lower;
  for (char c : line) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.rfind("retry-after:", 0) != 0) return -1;
  char* end = nullptr;
  const long seconds = std::strtol(line.c_str() + 12, &end, 10);
  return end != line.c_str() + 12 && seconds >= 0 ? seconds : -1;
}

bool IsHttpUrl(const std::string& source) {
  return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
}

}  // namespace glyph
