// http_client.h: one blocking HTTP exchange through libcurl, for the worker threads of the
// remote configuration and the collector sink (never called on the main thread).
#pragma once
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

struct HttpExchange {
  bool reached = false;       // a response came back (any status)
  long status = 0;            // its HTTP status
  std::string body;           // its body, up to the size limit
  long retryAfterSeconds = -1;  // the Retry-After header, when it gave seconds
  std::string error;          // why nothing came back (or why the body was cut)
};

struct HttpRequest {
  std::string method = "GET";  // GET or POST
  std::string url;             // http:// or https:// only
  std::vector<std::string> headers;  // "Name: value"
  std::string body;
  long timeoutMs = 5000;
  size_t maxResponseBytes = 1 << 20;
  // False when only the status matters (a collector's acknowledgement): the body is read and
  // dropped, so an answer of any length is still an answer.
  bool keepBody = true;
};

HttpExchange PerformHttp(const HttpRequest& request);

// From `when` on, every exchange in flight (or started) ends at once without its answer: the game's
// end gives the collector and the remote configuration this long, and no longer. KeepHttpExchanges
// takes it back (tests, a new start in the same process).
void AbandonHttpFrom(std::chrono::steady_clock::time_point when);
void KeepHttpExchanges();

// What one header line of an answer says of a retry: the seconds of a "Retry-After: N" line, else -1.
long RetryAfterSeconds(std::string_view headerLine);

// The address as a log line may show it: without user name, password, query or fragment.
std::string UrlForLogs(const std::string& url);

// Whether a source names a web address (else it is a file or a file:// URL).
bool IsHttpUrl(const std::string& source);

}  // namespace glyph
