// http_answer_fuzz: any bytes as a server's whole answer (status line, headers, body) to the HTTP
// client the collector sink and the remote configuration use, from a loopback server; each line
// also goes to the header reader on its own. None may crash or hang; a body is never longer than
// the limit asked for.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "game/analytics/http_client.h"

namespace {

// Answers every connection with the answer set last, then closes it.
class LoopbackServer {
 public:
  LoopbackServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0)
      std::abort();
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    std::thread([this] { Serve(); }).detach();
  }
  void SetAnswer(std::string answer) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }

 private:
  void Serve() {
    for (;;) {
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      std::string request;
      char buffer[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::read(client, buffer, sizeof buffer);
        if (n <= 0) break;
        request.append(buffer, size_t(n));
      }
      std::string answer;
      {
        std::lock_guard lock(mutex_);
        answer = answer_;
      }
      for (size_t done = 0; done < answer.size();) {
        const ssize_t n = ::send(client, answer.data() + done, answer.size() - done, MSG_NOSIGNAL);
        if (n <= 0) break;
        done += size_t(n);
      }
      ::shutdown(client, SHUT_RDWR);
      ::close(client);
    }
  }
  int listener_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  std::string answer_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static LoopbackServer* server = new LoopbackServer();
  const std::string answer(reinterpret_cast<const char*>(data), size);
  for (size_t start = 0; start <= answer.size();) {
    const size_t end = answer.find('\n', start);
    const std::string_view line = std::string_view(answer).substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
    if (glyph::RetryAfterSeconds(line) < -1) std::abort();
    if (end == std::string::npos) break;
    start = end + 1;
  }
  server->SetAnswer(answer);
  glyph::HttpRequest request;
  request.method = size % 2 ? "POST" : "GET";
  request.url = server->Url();
  request.body = "[]";
  request.timeoutMs = 2000;
  request.maxResponseBytes = 1024;
  const glyph::HttpExchange exchange = glyph::PerformHttp(request);
  if (exchange.body.size() > request.maxResponseBytes) std::abort();
  return 0;
}
