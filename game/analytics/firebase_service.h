// firebase_service.h: the common base of the three Firebase services (analytics, messaging,
// remote configuration): a start-up that waits, frame by frame, for the suite's dependency check
// and enables the service when the suite is available.
#pragma once
#include "engine/component.h"
#include "engine/routine.h"
#include "game/services/i_startup.h"

namespace glyph {

class FirebaseService : public Component, public IStartup {
 public:
  // Starts LazyStartup on this component.
  void Startup() override;
  virtual bool Enable() const = 0;
  virtual void Enable(bool value) = 0;

 protected:
  // Looks up the checker, waits until it has finished, then enables the service if the suite is
  // available; without a checker the service stays disabled.
  Routine LazyStartup();
};

}  // namespace glyph
