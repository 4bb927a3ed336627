// loopback_collector.h: a small HTTP collector on 127.0.0.1 for the sink's tests. It takes POSTs,
// keeps every line and batch id it was sent, and answers 200; during an outage it reads the
// request and hangs up without an answer (the case that makes a sender send a batch twice).
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace glyph::test {

class LoopbackCollector {
 public:
  LoopbackCollector() {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listen_, 16);
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackCollector() {
    stop_ = true;
    ::shutdown(listen_, SHUT_RDWR);
    ::close(listen_);
    thread_.join();
  }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }
  void SetOutage(bool down) { outage_ = down; }
  // What every request is answered with from now on (a document to fetch, a refusal).
  void SetAnswer(int status, std::string body, std::string extraHeaders = "") {
    std::lock_guard lock(mutex_);
    status_ = status;
    body_ = std::move(body);
    extraHeaders_ = std::move(extraHeaders);
  }

  // Lines received (duplicates included), and how many times each batch id got a 200.
  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  std::map<std::string, int> acknowledged() const {
    std::lock_guard lock(mutex_);
    return acks_;
  }
  int requests() const { return requests_; }

 private:
  void Serve() {
    while (!stop_) {
      int client = ::accept(listen_, nullptr, nullptr);
      if (client < 0) continue;
      Handle(client);
      ::close(client);
    }
  }

  void Handle(int client) {
    std::string data;
    char buffer[8192];
    size_t headerEnd = std::string::npos;
    size_t length = 0;
    while (true) {
      ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      data.append(buffer, static_cast<size_t>(n));
      if (headerEnd == std::string::npos) {
        headerEnd = data.find("\r\n\r\n");
        if (headerEnd == std::string::npos) continue;
        length = HeaderNumber(data.substr(0, headerEnd), "content-length");
      }
      if (data.size() >= headerEnd + 4 + length) break;
    }
    ++requests_;
    const std::string head = data.substr(0, headerEnd);
    const std::string body = data.substr(headerEnd + 4, length);
    const std::string batch = HeaderText(head, "x-glyph-batch-id");
    std::string answer;
    {
      std::lock_guard lock(mutex_);
      size_t start = 0;
      for (size_t end; (end = body.find('\n', start)) != std::string::npos; start = end + 1)
        lines_.push_back(body.substr(start, end - start));
      if (!outage_ && status_ / 100 == 2) ++acks_[batch];
      answer = "HTTP/1.1 " + std::to_string(status_) + " Answer\r\nContent-Length: " + std::to_string(body_.size()) +
               "\r\nConnection: close\r\n" + extraHeaders_ + "\r\n" + body_;
    }
    if (outage_) return;  // hang up: the sender never learns the batch arrived
    ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
  }

  static std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }
  static std::string HeaderText(const std::string& head, const std::string& name) {
    const std::string lower = Lower(head);
    size_t at = lower.find("\r\n" + name + ":");
    if (at == std::string::npos) return "";
    at += name.size() + 3;
    size_t end = head.find("\r\n", at);
    std::string value = head.substr(at, end - at);
    while (!value.empty() && value.front() == ' ') value.erase(value.begin());
    return value;
  }
  static size_t HeaderNumber(const std::string& head, const std::string& name) {
    const std::string text = HeaderText(head, name);
    return text.empty() ? 0 : std::stoul(text);
  }

  int listen_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> outage_{false};
  std::atomic<int> requests_{0};
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  std::map<std::string, int> acks_;
  int status_ = 200;
  std::string body_ = "ok";
  std::string extraHeaders_;
};

}  // namespace glyph::test
