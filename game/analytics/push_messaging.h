// push_messaging.h: our messaging layer, the platform the Firebase messaging service talks to. A
// device token (made once, kept in the persistent-data folder, never logged) and topic
// subscriptions; messages arrive from the inbox folder "inbox" in the persistent-data folder: a
// JSON file dropped there is delivered once, then moved aside to "inbox-read" (a file that does
// not read as a message goes to "inbox-refused", as do FIFOs, folders and links, which are never
// opened). Writers should write "name.json.part" and rename it to "name.json" when whole.
//
// A message file: {"from": "...", "notification": {"title": "...", "body": "..."},
//                  "link": "https://...", "data": {"key": "value", ...}}   (every member optional)
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace glyph {

struct PushNotification {
  std::string title;
  std::string body;
};

struct PushMessage {
  std::optional<PushNotification> notification;
  std::string from;  // the sender text; empty when absent
  std::string link;  // empty when absent
  std::vector<std::pair<std::string, std::string>> data;  // in the file's order
};

class PushMessaging {
 public:
  using MessageHandler = std::function<void(const PushMessage&)>;
  using TokenHandler = std::function<void(const std::string& token)>;

  static void SetTokenRegistrationOnInitEnabled(bool enabled);
  // Handlers are called on the messaging thread. The first handler starts the layer (its inbox
  // watch and, with token registration on, one token report); removing the last stops it.
  static int AddMessageHandler(MessageHandler handler);
  static int AddTokenHandler(TokenHandler handler);
  static void RemoveHandler(int token);
  // Asynchronous, like a server round trip; nothing waits for it.
  static void SubscribeAsync(const std::string& topic);
  static std::vector<std::string> Topics();

  // Delivers what the inbox holds now, on the calling thread (the watch calls it; tests too).
  // Returns how many messages were delivered.
  static int PollInbox();
  static std::filesystem::path InboxPath();
  // Reads one message file's text; nullopt (with `why`) when it is not a message.
  static std::optional<PushMessage> ParseMessage(const std::string& text, std::string& why);
  // The device token, made on first use (tests compare it with what the handlers saw).
  static std::string DeviceToken();
  // Tests: stop the watch, forget handlers and topics.
  static void Reset();
};

}  // namespace glyph
