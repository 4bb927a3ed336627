// firebase_service.cpp: the delayed start-up shared by the Firebase services.
#include "game/analytics/firebase_service.h"

#include "game/analytics/google_service_checker.h"
#include "game/services/bootstrap.h"

namespace glyph {

// Polls the dependency checker once a frame in a coroutine and then decides whether to call
// Enable(true).
void FirebaseService::Startup() { StartCoroutine(LazyStartup()); }

Routine FirebaseService::LazyStartup() {
  GoogleServiceChecker* checker = Bootstrap::GetService<GoogleServiceChecker>();
  if (!checker) co_return;
  while (!checker->IsFinishedChecking()) co_await NextFrame();
  // Read only after the finished flag, since until then the status may be just its initial
  // unavailable value.
  if (checker->DependencyStatus() == static_cast<int32_t>(SuiteDependencyStatus::Available)) Enable(true);
}

}  // namespace glyph
