// firebase_messaging_service.h: push messages through our messaging layer. From its creation it
// hears tokens and messages (and logs what a message holds; the token itself is never logged);
// once enabled it subscribes to its topic.
#pragma once
#include <string>

#include "game/analytics/firebase_service.h"
#include "game/analytics/i_firebase_messaging.h"

namespace glyph {

class FirebaseMessagingService : public FirebaseService, public IFirebaseMessaging {
 public:
  std::string topic = "TestTopic";  // the analytics settings' "messaging_topic" may name another

  bool Enable() const override { return m_enable; }
  void Enable(bool value) override;
  // Called on the messaging layer's thread: they only write to the log.
  void OnMessageReceived(const void* sender, const PushMessage& e) override;
  void OnTokenReceived(const void* sender, const std::string& token) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  ~FirebaseMessagingService() override;

 private:
  void Unsubscribe();
  bool m_enable = false;
  int messageHandler_ = 0;
  int tokenHandler_ = 0;
};

}  // namespace glyph
