// analytics_sample.cpp: the sample's two events and its screen.
#include "game/app/analytics_sample.h"

#include "engine/input.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/analytics/firebase_analytics_service.h"
#include "game/analytics/google_service_checker.h"
#include "game/analytics/i_analytics.h"
#include "game/display/ui_kit.h"
#include "game/pictures/hud_sprites.h"
#include "game/services/bootstrap.h"
#include "game/shell/log_display.h"
#include "game/shell/persistent_components.h"
#include "game/shell/scene_names.h"
#include "game/shell/scene_navigator.h"

namespace glyph {
namespace {

// The class name of the container's entry that answers for IAnalytics, for the log.
std::string BackEndName(IAnalytics* analytics) {
  if (!Bootstrap::Instance) return "";
  // Compares addresses, so with several analytics entries the name found belongs to the one the
  // events went through.
  for (const ServiceEntry& entry : Bootstrap::Instance->m_Services)
    if (entry.As<IAnalytics>() == analytics) return entry.className;
  return "";
}

// Why the back end drops what it is given now; empty when it sends. Our suite's back end is off
// until the dependency check reports the suite available.
std::string WhyDropped(IAnalytics* analytics) {
  // Only a back end of this interface has a switch to ask about. Any other gives a null cast and
  // is reported as sending.
  auto* firebase = dynamic_cast<IFirebaseAnalytics*>(analytics);
  if (!firebase || firebase->Enable()) return "";
  const GoogleServiceChecker* checker = Bootstrap::GetService<GoogleServiceChecker>();
  // Unavailable is claimed only once the check has finished with a nonzero status; before that,
  // the status is not relied on.
  if (checker && checker->IsFinishedChecking() && checker->DependencyStatus() != 0)
    return "the analytics suite is unavailable";
  return "the dependency check has not finished";
}

}  // namespace

// Sends once on entering the scene, so a result shows without a key press.
void AnalyticsSample::Start() { SendTestEvents(); }

void AnalyticsSample::Update() {
  if (Input::GetKeyDown(KeyCode::Space)) SendTestEvents();
  if (Input::GetKeyDown(KeyCode::Escape)) TravelTo(std::string(kLevelSelectScene));
}

// Looks the service up on every call, so pressing Space again reflects the services and the check
// as they stand then.
void AnalyticsSample::SendTestEvents() {
  IAnalytics* analytics = Bootstrap::GetService<IAnalytics>();
  if (!analytics) {
    if (display) display->LogError("No analytics service: the events were not sent");
    return;
  }
  // Asked before the events are logged, so that the message describes the state they met and not
  // one that changed during the calls.
  const std::string dropped = WhyDropped(analytics);
  // Both events are handed over even when they are expected to be dropped; the reason only decides
  // what the display says.
  analytics->LogEvent("fb_test_event");
  analytics->LogEvent("fb_test_event2", {{"message", std::string("hi")}});
  // A drop gives one line for both events, with the reason; otherwise each event gets its own line
  // naming the back end.
  if (display && !dropped.empty()) {
    display->Log("fb_test_event and fb_test_event2 dropped: " + dropped + " (Space sends again)", "Analytics");
  } else if (display) {
    const std::string via = BackEndName(analytics);
    display->Log("fb_test_event sent through " + via, "Analytics");
    display->Log("fb_test_event2 (message = hi) sent through " + via, "Analytics");
  }
}

SceneDefinition AnalyticsSampleSceneDefinition() {
  SceneDefinition scene;
  scene.name = std::string(AnalyticsSample::kSceneName);
  // The text, the log and the sample are made in this order because each is handed to the next:
  // the log writes into the label, and the sample writes to the log.
  scene.build = [](World& w) {
    using C = HudColors;
    CreatePersistentComponents(w);
    GameObject* canvas = FlatScreen(w, "SampleCanvas");
    Transform* top = &canvas->transform();
    Label(w, top, "Title", "Analytics sample", {0.5f, 1}, {0, -60}, {1000, 60}, 44, C::Ink, true);
    Label(w, top, "Hint", "Space: send again     Esc: back to the songs", {0.5f, 0}, {0, 40}, {1000, 30}, 22, C::Cyan);
    Text* lines = Label(w, top, "Log", "", {0.5f, 0.5f}, {0, 0}, {1100, 480}, 24, C::Ink, false, TextAnchor::UpperLeft);
    GameObject* holder = w.CreateObject("AnalyticsSample");
    LogDisplay* display = holder->AddComponent<LogDisplay>();
    display->m_text = lines;
    // The display is attached while the scene is built, because Start sends at once and without it
    // the outcome would go unreported.
    holder->AddComponent<AnalyticsSample>()->display = display;
  };
  return scene;
}

}  // namespace glyph
