// i_firebase_messaging.h: the push-messaging contract.
#pragma once
#include <string>

#include "game/analytics/push_messaging.h"

namespace glyph {

// A pure interface without state: a switch to read and set, and two entry points that take the
// sender as an untyped pointer.
class IFirebaseMessaging {
 public:
  virtual ~IFirebaseMessaging() = default;
  virtual bool Enable() const = 0;
  virtual void Enable(bool value) = 0;
  virtual void OnMessageReceived(const void* sender, const PushMessage& e) = 0;
  virtual void OnTokenReceived(const void* sender, const std::string& token) = 0;
};

}  // namespace glyph
