// http_client.cpp: libcurl's easy interface, one handle per exchange.
#include "game/analytics/http_client.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <mutex>

namespace glyph {
namespace {

// Shared by OnBody and OnHeader through the user pointer for the length of one exchange. `body`
// points into the caller's HttpExchange, so that must outlive the transfer. `cut` records that the
// limit stopped the transfer, which libcurl itself reports only as a write error.
struct Received {
  std::string* body;
  size_t limit;
  bool keep = true;
  bool cut = false;
  long retryAfter = -1;
};

// Returning the full count tells libcurl to go on; any other count makes it fail the transfer. A
// body of exactly `limit` bytes passes: with a limit of 1000 and 900 bytes held, a piece of 100 is
// appended and a piece of 101 ends the exchange. With `keep` false the limit is not applied.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* r = static_cast<Received*>(user);
  const size_t n = size * count;
  if (!r->keep) return n;
  if (r->body->size() + n > r->limit) {
    r->cut = true;
    return 0;  // stops the transfer: a response this large is not ours
  }
  r->body->append(data, n);
  return n;
}

// libcurl calls this once per header line. Other lines yield -1 and leave an earlier value alone;
// a second Retry-After line replaces the first.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* r = static_cast<Received*>(user);
  const size_t n = size * count;
  if (const long seconds = RetryAfterSeconds(std::string_view(data, n)); seconds >= 0) r->retryAfter = seconds;
  return n;
}

constexpr int kPollMs = 50;

// Held as a raw tick count so one thread can set it while workers read it without a lock. The
// maximum time point means no exchange is abandoned.
std::atomic<std::chrono::steady_clock::rep> g_abandonAt{std::chrono::steady_clock::time_point::max().time_since_epoch().count()};

std::chrono::steady_clock::time_point AbandonTime() {
  return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(g_abandonAt.load()));
}

}  // namespace

void AbandonHttpFrom(std::chrono::steady_clock::time_point when) {
  g_abandonAt.store(when.time_since_epoch().count());
}

void KeepHttpExchanges() { AbandonHttpFrom(std::chrono::steady_clock::time_point::max()); }

// The address is taken apart and rebuilt by libcurl's URL parser; setting a part to null removes
// it. Scheme, host, port and path remain.
std::string UrlForLogs(const std::string& url) {
  CURLU* parts = curl_url();
  std::string shown;
  char* text = nullptr;
  if (parts && curl_url_set(parts, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    for (CURLUPart part : {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_OPTIONS, CURLUPART_QUERY, CURLUPART_FRAGMENT})
      curl_url_set(parts, part, nullptr, 0);
    if (curl_url_get(parts, CURLUPART_URL, &text, 0) == CURLUE_OK && text) shown = text;
  }
  curl_free(text);
  curl_url_cleanup(parts);
  if (shown.empty()) return "(an address that cannot be read)";  // never the raw text: it may hold a password
  return shown;
}

HttpExchange PerformHttp(const HttpRequest& request) {
  static std::once_flag once;
  // Worker threads may make their first request at the same moment, and the global set-up must run
  // once, before any handle exists.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  HttpExchange out;
  if (!IsHttpUrl(request.url)) {
    out.error = "only http:// and https:// addresses are fetched";
    return out;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    out.error = "the HTTP client could not start";
    return out;
  }
  Received received{&out.body, request.maxResponseBytes, request.keepBody};
  curl_slist* headers = nullptr;
  // libcurl copies each string but not the list, which therefore has to stay allocated until the
  // transfer is over.
  for (const std::string& h : request.headers) headers = curl_slist_append(headers, h.c_str());
  char errorText[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  // Redirects could lead anywhere (another scheme included): they are not followed.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps libcurl from using signals for its timeouts, which would disturb a process with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.timeoutMs);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &received);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // Any method other than exactly "POST" goes out as a GET, and its body is not sent.
  if (request.method == "POST") {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying, so request.body must stay unchanged during the
    // exchange. The explicit size lets the body hold zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }
  // Driven a step at a time rather than in one blocking call, so an exchange still unanswered when
  // the game ends can be abandoned within a poll's time.
  CURLcode rc = CURLE_OK;
  bool abandoned = false;
  CURLM* multi = curl_multi_init();
  // Without a multi handle the exchange falls back to the blocking call, which ends by answer,
  // error or timeout and does not look at AbandonTime.
  if (!multi || curl_multi_add_handle(multi, curl) != CURLM_OK) {
    rc = curl_easy_perform(curl);
  } else {
    int running = 1;
    while (running > 0) {
      if (curl_multi_perform(multi, &running) != CURLM_OK) break;
      if (running == 0) break;
      // Checked after the perform step, so an answer completed in that step still counts even if
      // the time has passed.
      if (std::chrono::steady_clock::now() >= AbandonTime()) {
        abandoned = true;
        break;
      }
      curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
    }
    int left = 0;
    // The multi interface reports a transfer's own result only through this queue;
    // curl_multi_perform's return value concerns the multi handle.
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == curl) rc = message->data.result;
    }
    // The easy handle has to leave the multi handle before either is cleaned up.
    curl_multi_remove_handle(multi, curl);
  }
  if (multi) curl_multi_cleanup(multi);
  // Tested before rc: an abandoned transfer posts no result, so rc would still read CURLE_OK.
  if (abandoned) {
    out.error = "no answer before the game ended; abandoned";
  } else if (rc == CURLE_OK) {
    out.reached = true;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.status);
    out.retryAfterSeconds = received.retryAfter;
  } else if (received.cut) {
    out.error = "the response is larger than " + std::to_string(request.maxResponseBytes) + " bytes";
  } else {
    // The buffer stays empty when libcurl has no detail to add; the general text for the code then
    // stands in.
    out.error = errorText[0] ? errorText : curl_easy_strerror(rc);
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return out;
}

}  // namespace glyph
