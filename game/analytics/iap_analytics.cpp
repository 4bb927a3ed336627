// iap_analytics.cpp: sending a purchase event with the context's four parameters.
#include "game/analytics/iap_analytics.h"

#include "engine/log.h"
#include "game/services/bootstrap.h"

namespace glyph {

// Logs one purchase event with the current context through the container's analytics service,
// looked up anew on each call; without one, the event is dropped.
void IAPAnalytics::Send(const char* eventName) {
  IAnalytics* analytics = Bootstrap::GetService<IAnalytics>();
  if (!analytics) {
    Log::Error("Analytics Service is not available");
    return;
  }
  // An unset field is sent as the absent value, which keeps it distinct from empty text.
  auto value = [](const std::optional<std::string>& s) { return s ? AnalyticsValue(*s) : AnalyticsValue(); };
  analytics->LogEvent(eventName, {{"item_source", value(m_context.ItemSource)},
                                  {"screen", value(m_context.Screen)},
                                  {"order", value(m_context.Order)},
                                  {"package", value(m_context.Package)}});
}

}  // namespace glyph
