// google_service_checker.h: the suite's dependency check. Its Startup() asks our analytics suite
// to check itself (the store opens and takes a write) on a worker thread; the outcome and then the
// finished flag are published there (release) and read on the main thread (acquire), so a reader
// that sees the flag also sees the status.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/component.h"
#include "game/analytics/analytics_suite.h"
#include "game/services/i_startup.h"

namespace glyph {

class GoogleServiceChecker : public Component, public IStartup {
 public:
  // 7 (unavailable for another reason) until the check reports; 0 is available.
  int32_t DependencyStatus() const { return state_->status.load(std::memory_order_acquire); }
  bool IsFinishedChecking() const { return state_->finished.load(std::memory_order_acquire); }
  void Startup() override;

 private:
  // Shared with the check's completion, which may outlive this component.
  struct State {
    std::atomic<int32_t> status{static_cast<int32_t>(SuiteDependencyStatus::UnavailableOther)};
    std::atomic<bool> finished{false};
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace glyph
