// i_analytics.h: the analytics contract: named events with an ordered map of parameters. Whatever
// answers for it first in the service container receives the game's and the services' events.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace glyph {

// A parameter's value: text, 32- or 64-bit integer, floating point, or absent (std::monostate).
using AnalyticsValue = std::variant<std::monostate, std::string, int32_t, int64_t, double>;
// Parameters in the order the caller built them.
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual void LogEvent(const std::string& eventName) = 0;
  virtual void LogEvent(const std::string& eventName, const AnalyticsParameters& param) = 0;
};

}  // namespace glyph
