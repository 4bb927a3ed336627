// http_client.cpp (web): one blocking exchange through the browser's XMLHttpRequest, made
// synchronously on the calling worker thread (browsers allow that off the page's main thread; the
// remote configuration and the collector sink call from their own threads). The page's origin is
// another than the collector's: the collector must allow it (CORS) and the headers sent.
#include "game/analytics/http_client.h"

#include <emscripten/threading.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// web/ports/game/analytics/http_client.js: the exchange itself (an answer block from the module's
// allocator: four int32 of status, Retry-After seconds or -1, the error's and the body's lengths,
// then the error's bytes and the body's; status 0 with an error when nothing came back).
extern "C" uint8_t* glyph_http_exchange(const char* method, const char* url, const char* headers, const uint8_t* body,
                                        int bodySize, int timeoutMs, int keepBody, int maxBytes);

namespace glyph {
namespace {

int32_t Word(const uint8_t* at, int index) {
  int32_t value;
  std::memcpy(&value, at + 4 * index, sizeof value);
  return value;
}

std::atomic<std::chrono::steady_clock::rep> g_abandonAt{std::chrono::steady_clock::time_point::max().time_since_epoch().count()};

std::chrono::steady_clock::time_point AbandonTime() {
  return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(g_abandonAt.load()));
}

}  // namespace

void AbandonHttpFrom(std::chrono::steady_clock::time_point when) {
  g_abandonAt.store(when.time_since_epoch().count());
}

void KeepHttpExchanges() { AbandonHttpFrom(std::chrono::steady_clock::time_point::max()); }

HttpExchange PerformHttp(const HttpRequest& request) {
  HttpExchange out;
  if (!IsHttpUrl(request.url)) {
    out.error = "only http:// and https:// addresses are fetched";
    return out;
  }
  if (emscripten_is_main_browser_thread()) {  // a blocking exchange would freeze the page
    out.error = "no blocking exchange on the page's main thread";
    return out;
  }
  // A synchronous request cannot be stopped half-way: one that would outlast the game's end is
  // given only the time left, and none starts after it.
  long timeoutMs = request.timeoutMs;
  const auto abandonAt = AbandonTime();
  if (abandonAt != std::chrono::steady_clock::time_point::max()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(abandonAt - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      out.error = "no answer before the game ended; abandoned";
      return out;
    }
    timeoutMs = std::min<long>(timeoutMs, static_cast<long>(left));
  }
  std::string headers;
  for (const std::string& h : request.headers) headers += h + "\n";
  const bool post = request.method == "POST";
  uint8_t* answer = glyph_http_exchange(request.method.c_str(), request.url.c_str(), headers.c_str(),
                                        reinterpret_cast<const uint8_t*>(request.body.data()),
                                        post ? static_cast<int>(request.body.size()) : 0, static_cast<int>(timeoutMs),
                                        request.keepBody ? 1 : 0,
                                        static_cast<int>(std::min<size_t>(request.maxResponseBytes, INT32_MAX)));
  const int32_t status = Word(answer, 0), errorSize = Word(answer, 2), bodySize = Word(answer, 3);
  const char* bytes = reinterpret_cast<const char*>(answer) + 16;
  out.error.assign(bytes, errorSize);
  out.body.assign(bytes + errorSize, bodySize);
  if (status > 0) {
    out.reached = true;
    out.status = status;
    out.retryAfterSeconds = Word(answer, 1);
  }
  std::free(answer);
  return out;
}

// scheme://[user[:password]@]host[:port][/path][?query][#fragment], shown without the user part,
// the query and the fragment (never the raw text: it may hold a password).
std::string UrlForLogs(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos || scheme == 0) return "(an address that cannot be read)";
  size_t start = scheme + 3;
  const size_t end = url.find_first_of("?#", start);
  std::string rest = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  const size_t slash = rest.find('/');
  const size_t at = rest.rfind('@', slash);
  if (at != std::string::npos) rest = rest.substr(at + 1);
  if (rest.empty() || rest[0] == '/') return "(an address that cannot be read)";
  if (rest.find('/') == std::string::npos) rest += '/';
  return url.substr(0, scheme + 3) + rest;
}

}  // namespace glyph
