// web_request.cpp: local URL reads on a worker thread, completed frames later.
#include "engine/web_request.h"

#include "engine/files.h"

#include <cctype>
#include <cerrno>
#include <fstream>
#include <system_error>

#include "engine/world.h"

namespace glyph {
namespace {
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2])));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

int64_t FrameNow() { return World::HasCurrent() ? World::Current().clock().frameCount : 0; }
}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::shared_ptr<WebRequest>(new WebRequest(std::move(url)));
}

WebRequest::~WebRequest() {
  if (worker_.joinable()) worker_.join();
}

bool WebRequest::LocalPath(const std::string& url, std::filesystem::path& path, std::string& error) {
  size_t colon = url.find("://");
  if (colon == std::string::npos) {
    if (url.empty()) {
      error = "empty URL";
      return false;
    }
    path = url;  // a plain path
    return true;
  }
  std::string scheme = url.substr(0, colon);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "file") {
    error = "cannot fetch " + url + ": only local files (file:// URLs or paths) can be fetched, there is no network";
    return false;
  }
  std::string rest = url.substr(colon + 3);
  // file:///abs/path or file://localhost/abs/path
  if (rest.rfind("localhost/", 0) == 0) rest = rest.substr(9);
  if (rest.empty() || rest[0] != '/') {
    error = "cannot fetch " + url + ": a file URL names a path on this machine (file:///path)";
    return false;
  }
  size_t cut = rest.find_first_of("?#");
  if (cut != std::string::npos) rest = rest.substr(0, cut);
  path = PercentDecode(rest);
  return true;
}

RoutineWait WebRequest::Send() {
  if (!sent_) {
    sent_ = true;
    sentFrame_ = FrameNow();
    std::filesystem::path path;
    std::string why;
    if (!LocalPath(url_, path, why)) {
      result = Result::ConnectionError;
      error = why;
      done_.store(true, std::memory_order_release);
    } else {
      worker_ = std::thread([this, path] {
        // The worker owns the results until done_ is published.
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) {
          result = Result::ProtocolError;
          error = "cannot fetch " + url_ + ": " + path.string() + " is a folder";
        } else if (auto read = ReadFileBytes(path); !read) {
          // Never blocks: a FIFO or a device is refused like a missing file.
          result = Result::ConnectionError;
          error = "cannot fetch " + url_ + ": " + read.message();
        } else {
          bytes = std::move(*read);
          result = Result::Success;
          responseCode = 200;
        }
        done_.store(true, std::memory_order_release);
      });
    }
  }
  // Done on the next frame, never the frame it was sent; a read still running then is waited for
  // (local files are quick), so a run takes the same frames every time.
  return WaitUntil([self = shared_from_this()] {
    if (FrameNow() <= self->sentFrame_) return false;
    if (!self->isDone()) self->Wait();
    return true;
  });
}

void WebRequest::Wait() {
  if (!sent_) (void)Send();
  if (worker_.joinable()) worker_.join();
}

}  // namespace glyph
