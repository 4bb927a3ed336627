// analytics_layers.cpp: forget every analytics layer's state and close the store.
#include "tests/support/analytics_layers.h"

#include "game/analytics/analytics_suite.h"
#include "game/analytics/attribution_sdk.h"
#include "game/analytics/push_messaging.h"
#include "game/analytics/remote_config.h"
#include "game/services/do_on_main_thread.h"

namespace glyph::test {

void ResetAnalyticsLayers() {
  AnalyticsSuite::Reset();
  PushMessaging::Reset();
  RemoteConfig::Reset();
  AttributionSdk::Reset();
  AnalyticsStorage::Close();
  DoOnMainThread::Clear();
}

}  // namespace glyph::test
