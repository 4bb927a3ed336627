// push_messaging.cpp: the token, the inbox watch and the message file reader.
#include "game/analytics/push_messaging.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "game/core/json_document.h"
#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"

namespace glyph {
namespace {

// Hands message files dropped into an inbox folder to registered handlers, and keeps the device
// token. Adding a handler starts a watch thread if none runs; it reports the token once if asked
// to, then polls the inbox until it is stopped. Each poll lists the folder, then reads, parses,
// moves aside and delivers one file after another. The state mutex guards the handler maps, the
// topics and the thread, and is released before handlers run. deliveryMutex is held while they
// run; where both are needed it is taken first, and keeping that order avoids a deadlock.
constexpr size_t kLargestMessage = 64 * 1024;
constexpr auto kInboxInterval = std::chrono::milliseconds(250);

struct MessagingState {
  std::mutex mutex;
  bool tokenOnInit = false;
  // Shared by both handler maps, so a token names one handler at most and RemoveHandler can erase
  // it from both without knowing its kind.
  int nextToken = 1;
  std::map<int, PushMessaging::MessageHandler> messageHandlers;
  std::map<int, PushMessaging::TokenHandler> tokenHandlers;
  std::vector<std::string> topics;
  std::thread watch;
  std::shared_ptr<std::atomic<bool>> stopWatch;  // each watch has its own flag
  std::condition_variable wake;
  // Held while handlers run (polls and the token report): one inbox reader at a time, and a
  // removed handler is never called after RemoveHandler returns. Recursive: a handler may remove.
  std::recursive_mutex deliveryMutex;
  // Destroying a std::thread that is still joinable ends the program, so the watch is stopped
  // before the members go.
  ~MessagingState() { StopWatch(); }

  // Takes the thread out under the mutex but joins after releasing it, because the loop needs that
  // same mutex to finish its round. Callers must not hold s.mutex.
  void StopWatch() {
    std::thread t;
    {
      std::lock_guard lock(mutex);
      if (stopWatch) stopWatch->store(true);
      t = std::move(watch);
    }
    wake.notify_all();
    // A handler that removes the last handler gets here on the watch thread, which cannot join
    // itself. It is detached instead, and its loop ends at the next wait because its flag is set.
    if (t.joinable() && t.get_id() != std::this_thread::get_id()) t.join();
    else if (t.joinable()) t.detach();
  }
};
MessagingState& State() {
  static MessagingState state;
  return state;
}

// Reads both maps, so the caller holds s.mutex.
bool HasHandlers(MessagingState& s) { return !s.messageHandlers.empty() || !s.tokenHandlers.empty(); }

void WatchLoop(std::shared_ptr<std::atomic<bool>> stop) {
  MessagingState& s = State();
  bool reportToken;
  {
    std::lock_guard lock(s.mutex);
    // Read once per watch, so the setting has to be on before the handler that starts the watch is
    // added.
    reportToken = s.tokenOnInit;
  }
  if (reportToken) {
    std::lock_guard delivering(s.deliveryMutex);
    const std::string token = PushMessaging::DeviceToken();
    // Copied so that s.mutex is free during the calls; a handler that adds or removes handlers
    // would otherwise lock it twice.
    std::vector<PushMessaging::TokenHandler> handlers;
    {
      std::lock_guard lock(s.mutex);
      for (auto& [id, h] : s.tokenHandlers) handlers.push_back(h);
    }
    for (auto& h : handlers) h(token);
  }
  for (;;) {
    PushMessaging::PollInbox();
    std::unique_lock lock(s.mutex);
    // The flag is tested before sleeping, so a stop set during the poll ends the loop at once. A
    // timeout returns false and leads to the next poll.
    if (s.wake.wait_for(lock, kInboxInterval, [&] { return stop->load(); })) return;
  }
}

void StartWatchIfNeeded(MessagingState& s) {  // under s.mutex
  if (s.watch.joinable()) return;
  // A new flag, not the old one cleared: a detached watch may still be finishing and has to go on
  // seeing its own flag as true.
  s.stopWatch = std::make_shared<std::atomic<bool>>(false);
  s.watch = std::thread(WatchLoop, s.stopWatch);
}

// Strings come without quotes, other values as JSON text: 5 gives "5" and true gives "true".
std::string Text(const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// Moves an inbox entry aside without opening it; a name already taken there gets a number.
void MoveAside(const std::filesystem::path& entry, const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  auto target = folder / entry.filename();
  // rename would replace an existing file, so a free name is sought first: with "a.json" taken it
  // tries "a-1.json", then "a-2.json". symlink_status does not follow links, so a dangling link
  // also counts as taken.
  for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(target, ec)); ++n)
    target = folder / (entry.stem().string() + "-" + std::to_string(n) + entry.extension().string());
  std::filesystem::rename(entry, target, ec);
  if (ec) Log::Warning("Messaging inbox: " + entry.filename().string() + " could not be moved aside: " + ec.message());
}

// Reads a regular file of the inbox; FIFOs, folders, devices and links are refused unopened or,
// for a name that changed between the listing and the open, refused by what was opened.
std::optional<std::string> ReadInboxFile(const std::filesystem::path& path, std::string& why) {
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer, and O_NOFOLLOW makes a link
  // fail with ELOOP, which is named below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = errno == ELOOP ? "a link, not a file" : std::string("cannot be opened: ") + std::strerror(errno);
    return std::nullopt;
  }
  struct stat st{};
  std::optional<std::string> text;
  // Asks the open descriptor, not the path, so the checks hold for the very file that is read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "not a regular file";
  } else if (static_cast<size_t>(st.st_size) > kLargestMessage) {
    why = "larger than " + std::to_string(kLargestMessage) + " bytes";
  } else {
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    // read may return fewer bytes than asked for, hence the loop. If the file has shrunk since
    // fstat, the text is cut to what was read.
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    text = std::move(bytes);
  }
  ::close(fd);
  return text;
}

}  // namespace

void PushMessaging::SetTokenRegistrationOnInitEnabled(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().tokenOnInit = enabled;
}

int PushMessaging::AddMessageHandler(MessageHandler handler) {
  MessagingState& s = State();
  std::lock_guard lock(s.mutex);
  const int token = s.nextToken++;
  s.messageHandlers[token] = std::move(handler);
  // The new thread needs s.mutex before its first poll, so it finds this handler already in the
  // map.
  StartWatchIfNeeded(s);
  return token;
}

int PushMessaging::AddTokenHandler(TokenHandler handler) {
  MessagingState& s = State();
  std::lock_guard lock(s.mutex);
  const int token = s.nextToken++;
  s.tokenHandlers[token] = std::move(handler);
  StartWatchIfNeeded(s);
  return token;
}

void PushMessaging::RemoveHandler(int token) {
  MessagingState& s = State();
  bool last;
  {
    std::lock_guard lock(s.mutex);
    s.messageHandlers.erase(token);
    s.tokenHandlers.erase(token);
    last = !HasHandlers(s);
  }
  // Must come after the block above, since StopWatch locks s.mutex itself.
  if (last) s.StopWatch();
  std::lock_guard delivered(s.deliveryMutex);  // waits for a delivery in progress
}

void PushMessaging::SubscribeAsync(const std::string& topic) {
  std::lock_guard lock(State().mutex);
  if (std::find(State().topics.begin(), State().topics.end(), topic) == State().topics.end())
    State().topics.push_back(topic);
}

std::vector<std::string> PushMessaging::Topics() {
  std::lock_guard lock(State().mutex);
  return State().topics;
}

std::filesystem::path PushMessaging::InboxPath() { return Folders::PersistentDataPath() / "inbox"; }

std::optional<PushMessage> PushMessaging::ParseMessage(const std::string& text, std::string& why) {
  auto parsed = ParseOrderedJsonDocument(text);
  if (!parsed) {
    why = parsed.message();
    return std::nullopt;
  }
  const nlohmann::ordered_json& doc = *parsed;
  if (doc.is_discarded() || !doc.is_object()) {
    why = "not a JSON object";
    return std::nullopt;
  }
  PushMessage m;
  // A null member counts as absent, here and below, while a notification or data of another type
  // refuses the whole message.
  if (auto it = doc.find("notification"); it != doc.end() && !it->is_null()) {
    if (!it->is_object()) {
      why = "\"notification\" is not an object";
      return std::nullopt;
    }
    PushNotification n;
    if (it->contains("title")) n.title = Text((*it)["title"]);
    if (it->contains("body")) n.body = Text((*it)["body"]);
    m.notification = n;
  }
  if (auto it = doc.find("from"); it != doc.end() && !it->is_null()) m.from = Text(*it);
  if (auto it = doc.find("link"); it != doc.end() && !it->is_null()) m.link = Text(*it);
  if (auto it = doc.find("data"); it != doc.end() && !it->is_null()) {
    if (!it->is_object()) {
      why = "\"data\" is not an object";
      return std::nullopt;
    }
    // The ordered parse keeps the file's order. {"gems": 50, "tag": "x"} gives the pairs ("gems",
    // "50") and ("tag", "x").
    for (auto& [key, value] : it->items()) m.data.emplace_back(key, Text(value));
  }
  return m;
}

int PushMessaging::PollInbox() {
  MessagingState& s = State();
  std::lock_guard poll(s.deliveryMutex);
  const auto inbox = InboxPath();
  std::error_code ec;
  if (!std::filesystem::is_directory(inbox, ec)) return 0;
  // The listing is completed before any file is moved, so the renames below cannot disturb the
  // iteration.
  std::vector<std::filesystem::path> entries;
  for (auto it = std::filesystem::directory_iterator(inbox, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    // Only the last extension counts, so "name.json.part" is passed over until its writer renames
    // it.
    if (it->path().extension() == ".json") entries.push_back(it->path());
  }
  // The order is by characters, not by number: "10.json" comes before "2.json", so numbered names
  // need leading zeros.
  std::sort(entries.begin(), entries.end());  // names in order: a sender can order its messages
  const auto parent = inbox.parent_path();
  int delivered = 0;
  for (const auto& entry : entries) {
    std::string why;
    std::optional<PushMessage> message;
    if (auto text = ReadInboxFile(entry, why)) message = ParseMessage(*text, why);
    if (!message) {
      Log::Warning("Messaging inbox: " + entry.filename().string() + " refused (" + why + ")");
      MoveAside(entry, parent / "inbox-refused");
      continue;
    }
    // Moved before delivery: a message arrives once even if a handler fails.
    MoveAside(entry, parent / "inbox-read");
    // Copied anew for each message, so a handler added or removed during one message counts from
    // the next.
    std::vector<MessageHandler> handlers;
    {
      std::lock_guard lock(s.mutex);
      for (auto& [id, h] : s.messageHandlers) handlers.push_back(h);
    }
    for (auto& h : handlers) h(*message);
    ++delivered;
  }
  return delivered;
}

std::string PushMessaging::DeviceToken() {
  // Keeps two threads on first use from making two different tokens.
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  const auto path = Folders::PersistentDataPath() / "messaging-token";
  // A stored text of any other length is replaced by a new token.
  if (auto text = ReadFileText(path); text && text->size() == 64) return *text;
  std::random_device device;
  std::string token;
  static const char* kHex = "0123456789abcdef";
  for (int i = 0; i < 64; ++i) token += kHex[device() % 16];
  // The token identifies this device to the messaging service: only its owner ever reads it.
  (void)WriteFileAtomic(path, token, 0600);
  return token;
}

void PushMessaging::Reset() {
  MessagingState& s = State();
  // Comes before the lock because StopWatch takes s.mutex too. nextToken is not reset, so a token
  // from before never matches a later handler.
  s.StopWatch();
  std::lock_guard lock(s.mutex);
  s.messageHandlers.clear();
  s.tokenHandlers.clear();
  s.topics.clear();
  s.tokenOnInit = false;
}

}  // namespace glyph
