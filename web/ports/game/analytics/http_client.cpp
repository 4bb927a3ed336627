// http_client.cpp (web): the page has no blocking HTTP client yet; an exchange comes back unreached
// with the reason, as one that found no server does (the sink keeps its outbox, the remote
// configuration keeps its cached document).
#include "game/analytics/http_client.h"

namespace glyph {

HttpExchange PerformHttp(const HttpRequest& request) {
  HttpExchange exchange;
  exchange.error = UrlForLogs(request.url) + ": this web build sends no HTTP requests";
  return exchange;
}

void AbandonHttpFrom(std::chrono::steady_clock::time_point) {}
void KeepHttpExchanges() {}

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
