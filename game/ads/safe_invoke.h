// safe_invoke.h: how an ad service raises a game handler: an empty list is skipped; a handler that
// throws is logged as "Ads Analytics error: <message>" and swallowed (the handlers after it miss
// this event), so the ad service goes on.
#pragma once
#include <exception>
#include <string>

#include "engine/event.h"
#include "engine/log.h"

namespace glyph {

template <class... Args, class... Pass>
void SafeInvolke(const Event<Args...>& event, Pass&&... args) {
  if (event.Count() == 0) return;
  try {
    event.Raise(std::forward<Pass>(args)...);
  } catch (const std::exception& e) {
    Log::Error(std::string("Ads Analytics error: ") + e.what());
  } catch (...) {
    Log::Error("Ads Analytics error: unknown exception");
  }
}

}  // namespace glyph
