// run_args.h: the options the run commands share (--song, --mode, --bot, --seed, --revive) and
// a small reader for the rest.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/result.h"
#include "game/app/simulator.h"

namespace glyph::cli {

// Reads the shared options into `options`; every other argument is left in `rest`, in order.
Status ReadRunOptions(const std::vector<std::string>& args, SimulateOptions& options, std::vector<std::string>& rest);

// The value after a flag, or an error naming the flag.
Result<std::string> ValueAfter(const std::vector<std::string>& args, size_t& i);
Result<double> NumberAfter(const std::vector<std::string>& args, size_t& i);

}  // namespace glyph::cli
