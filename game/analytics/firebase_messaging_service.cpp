// firebase_messaging_service.cpp: subscriptions and the lines a message writes.
#include "game/analytics/firebase_messaging_service.h"

#include "engine/log.h"
#include "game/analytics/analytics_suite.h"
#include "game/services/development.h"

namespace glyph {

// Registers for push messages and tokens, writes what arrives to the log and subscribes to one
// topic. Awake settles the topic and has to run before Enable(true), which subscribes to whatever
// topic holds at that moment. OnEnable and Unsubscribe work as a pair through the two handler ids,
// where 0 means not registered.
void FirebaseMessagingService::Awake() {
  const std::string configured = AnalyticsStorage::Settings().messagingTopic;
  if (!configured.empty()) topic = configured;
}

void FirebaseMessagingService::OnEnable() {
  PushMessaging::SetTokenRegistrationOnInitEnabled(true);
  // The id check keeps a repeated OnEnable from adding a second handler, which would log each
  // message twice.
  if (!messageHandler_)
    messageHandler_ = PushMessaging::AddMessageHandler([this](const PushMessage& m) { OnMessageReceived(this, m); });
  if (!tokenHandler_)
    tokenHandler_ = PushMessaging::AddTokenHandler([this](const std::string& t) { OnTokenReceived(this, t); });
}

void FirebaseMessagingService::OnDisable() { Unsubscribe(); }
FirebaseMessagingService::~FirebaseMessagingService() { Unsubscribe(); }

void FirebaseMessagingService::Unsubscribe() {
  // Removing waits for a delivery in progress, so no handler runs on a service that is gone.
  if (messageHandler_) PushMessaging::RemoveHandler(messageHandler_);
  if (tokenHandler_) PushMessaging::RemoveHandler(tokenHandler_);
  // Cleared so that the destructor after OnDisable removes nothing twice and a later OnEnable can
  // register again.
  messageHandler_ = tokenHandler_ = 0;
}

void FirebaseMessagingService::Enable(bool value) {
  m_enable = value;
  if (!value) return;
  PushMessaging::SubscribeAsync(topic);
  Development::Log("Firebase Messaging Initialized");
}

void FirebaseMessagingService::OnTokenReceived(const void*, const std::string&) {
  Log::Info("Firebase Received Registration Token: ");  // the token itself stays out of every log
}

void FirebaseMessagingService::OnMessageReceived(const void*, const PushMessage& e) {
  // A message may carry no notification; its other parts are still logged.
  if (e.notification) {
    Log::Info("title: " + e.notification->title);
    Log::Info("body: " + e.notification->body);
  }
  if (!e.from.empty()) Log::Info("from: " + e.from);
  if (!e.link.empty()) Log::Info("link: " + e.link);
  if (!e.data.empty()) {
    Log::Info("data:");
    for (const auto& [key, value] : e.data) Log::Info("  " + key + ": " + value);
  }
}

}  // namespace glyph
