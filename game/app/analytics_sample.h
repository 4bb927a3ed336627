// analytics_sample.h: a developer's check of the analytics back end, the scene "AnalyticsSample"
// (F12 on the selection screen): it sends "fb_test_event" and "fb_test_event2" (with "message" = "hi")
// through the first analytics service and shows the outcome in an on-screen log. Space sends
// again; Escape goes back to the song list. Not part of the game's flow.
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/scene_manager.h"
#include "game/shell/scene_names.h"

namespace glyph {

class LogDisplay;

class AnalyticsSample : public Component {
 public:
  static constexpr std::string_view kSceneName = kAnalyticsSampleScene;
  LogDisplay* display = nullptr;

  void Start() override;
  void Update() override;
  // Sends the two events and writes what happened to the display.
  void SendTestEvents();
};

SceneDefinition AnalyticsSampleSceneDefinition();

}  // namespace glyph
