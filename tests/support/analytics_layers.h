// analytics_layers.h: the analytics room's process-wide layers put back as at start-up, their
// store closed, so no test's store or worker outlives that test's data folder.
#pragma once

namespace glyph::test {

void ResetAnalyticsLayers();

}  // namespace glyph::test
