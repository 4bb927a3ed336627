// google_service_checker.cpp: starting the check and publishing its outcome.
#include "game/analytics/google_service_checker.h"

#include <string>

#include "engine/log.h"

namespace glyph {

void GoogleServiceChecker::Startup() {
  AnalyticsSuite::CheckAndFixDependenciesAsync([state = state_](SuiteDependencyStatus status) {
    // Said before the check counts as finished, so whoever waits for the end finds it said.
    if (status != SuiteDependencyStatus::Available)
      Log::Error("Could not resolve all Firebase dependencies: " + std::string(DependencyStatusName(status)));
    state->status.store(static_cast<int32_t>(status), std::memory_order_relaxed);
    state->finished.store(true, std::memory_order_release);  // after the status: see the header
  });
}

}  // namespace glyph
