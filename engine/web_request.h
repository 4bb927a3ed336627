// web_request.h: fetches a local URL's bytes across frames. "file://" URLs and plain paths are
// read on a worker thread; any other scheme fails at once with a clear error (the game never
// reaches a network). In a routine:
//   auto req = WebRequest::Get(url);
//   co_await req->Send();          // resumes on the next frame, the read done
//   if (req->result == WebRequest::Result::Success) use(req->bytes);
// Without routines, call Send() and poll isDone() once per frame.
#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/routine.h"

namespace glyph {

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  enum class Result { InProgress, Success, ConnectionError, ProtocolError };

  static std::shared_ptr<WebRequest> Get(std::string url);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Starts the read (once); the returned wait ends on the next frame, with the read complete.
  RoutineWait Send();
  bool isDone() const { return done_.load(std::memory_order_acquire); }
  // Blocks until the read completed (tools without a frame loop).
  void Wait();

  const std::string& url() const { return url_; }
  // Valid once isDone(): the outcome, the bytes read, and what went wrong.
  Result result = Result::InProgress;
  std::vector<uint8_t> bytes;
  std::string error;
  long responseCode = 0;  // 200 when a file was read
  std::string text() const { return std::string(bytes.begin(), bytes.end()); }

  // The local path a URL names, or an error text; exposed for tests.
  static bool LocalPath(const std::string& url, std::filesystem::path& path, std::string& error);

 private:
  explicit WebRequest(std::string url) : url_(std::move(url)) {}
  void Run();
  std::string url_;
  std::thread worker_;
  std::atomic<bool> done_{false};
  bool sent_ = false;
  int64_t sentFrame_ = -1;
};

}  // namespace glyph
