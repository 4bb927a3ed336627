// firebase_remote_config_service.h: remote configuration through our remote-config layer. Once
// enabled it fetches (the source named by the analytics settings' "remote_config"), logs how the
// fetch went, activates what arrived and raises onRemoteConfigFetchComplete on the main thread.
#pragma once
#include <string>

#include "engine/event.h"
#include "game/analytics/firebase_service.h"
#include "game/analytics/i_remote_config.h"
#include "game/analytics/remote_config.h"

namespace glyph {

class FirebaseRemoteConfigService : public FirebaseService, public IIRemoteRemoteConfig {
 public:
  static inline Event<bool> onRemoteConfigFetchComplete;  // true: the fetch task completed
  float remoteConfigFetchTimeExpire = 0;                   // hours; 0 asks for fresh values

  bool Enable() const override { return m_enable; }
  void Enable(bool value) override;
  int32_t GetIntValueRemoteConfig(const std::string& name) override;
  float GetFloatValueRemoteConfig(const std::string& name) override;
  std::string GetStringValueRemoteConfig(const std::string& name) override;
  bool GetBoolValueRemoteConfig(const std::string& name) override;
  // `isTest` is not consulted.
  void FetchRemoteDataData(bool isTest) override;
  void DisplayAllKeys();

  void Awake() override;

  // The two halves of a fetch's completion, exposed for tests: the worker's (logs the outcome and
  // queues the rest) and the main thread's.
  static void OnFetchTaskEnded(FetchTaskOutcome outcome);
  static void CompleteFetchOnMainThread(bool success);

 private:
  bool m_enable = false;
};

}  // namespace glyph
