// The container on tables of small services of the test's own: creation order, the start-up
// frame, lookups and the faults a second container or a missing service could cause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/analytics/i_analytics.h"
#include "game/services/bootstrap.h"
#include "game/services/i_startup.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

// Each test gives a Bootstrap in a headless world a small table of ServiceRow values and checks
// what it injects, starts and finds by contract. Injection happens inside AddComponent, so the
// table must be in place before the component is added; start-up waits for the first world Step.
// Scene services write their callbacks to the shared g_events list, which SetUp empties before
// each test. TearDown takes the table pointer away and restores the platform code, since both are
// static and would reach the next test.
std::vector<std::string> g_events;  // what the test services did, in order

struct IGreeter {
  virtual ~IGreeter() = default;
  virtual std::string Greet() const = 0;
};

// The events carry the host object's name, not the C++ type, so a row called One shows up as
// "awake One" and derived classes need no code of their own.
struct SceneService : Component, IStartup {
  void Awake() override { g_events.push_back("awake " + gameObject()->name); }
  void OnEnable() override { g_events.push_back("enable " + gameObject()->name); }
  void Startup() override { g_events.push_back("startup " + gameObject()->name); }
};
struct OtherSceneService : SceneService {};
struct AbsentService : SceneService {};
struct GreeterA : PlainService, IGreeter {
  std::string Greet() const override { return "A"; }
};
struct GreeterB : PlainService, IGreeter {
  std::string Greet() const override { return "B"; }
};
// Carries the start-up marker in the table but does not answer for IStartup: never started.
struct NotStartable : Component {};
struct FirstBackEnd : Component, IAnalytics {
  void LogEvent(const std::string&) override {}
  void LogEvent(const std::string&, const AnalyticsParameters&) override {}
};
// Derives from FirstBackEnd, so a cast to the base would match both back ends; the tests tell them
// apart by host object or by a cast to SecondBackEnd.
struct SecondBackEnd : FirstBackEnd {};
struct ScriptOnContainer : Component {};

// The kind follows from the factory: one with addTo makes a scene component, anything else a plain
// object, and so does the empty factory. The default platform of -1 fits whichever code a test
// sets.
ServiceRow Row(std::string name, ServiceFactory factory, int order = 0, bool startup = false, int platform = -1,
               std::string package = "") {
  ServiceRow row;
  row.className = std::move(name);
  row.kind = factory.addTo ? ServiceKind::SceneComponent : ServiceKind::PlainObject;
  row.inject.Order = order;
  row.inject.TargetPlatform = platform;
  row.inject.Package = std::move(package);
  row.startup = startup;
  row.factory = factory;
  return row;
}

std::vector<std::string> Names(const Bootstrap& b) {
  std::vector<std::string> out;
  for (const ServiceEntry& e : b.m_Services) out.push_back(e.className);
  return out;
}

class BootstrapTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events.clear(); }
  void TearDown() override {
    Bootstrap::rowsForTests = nullptr;
    Application::SetPlatformCode(Application::kLinuxPlatformCode);
  }
  // Bootstrap holds only a pointer to the table, so the rows are copied into the fixture, where
  // they outlive the caller's temporary list and are still there when a later Step starts the
  // services. A second call replaces the first table.
  Bootstrap* Make(const std::vector<ServiceRow>& rows, const char* name = "Bootstrap") {
    rows_ = rows;
    Bootstrap::rowsForTests = &rows_;
    return world->CreateObject(name)->AddComponent<Bootstrap>();
  }
  std::vector<ServiceRow> rows_;
  // Declared after rows_ and so destroyed before it: the table outlives every container in the
  // world.
  test::HeadlessWorld world;
};

TEST_F(BootstrapTest, SortsByOrderAndKeepsTableOrderForEqualRanks) {
  // Ranks 5, -10, 0, 5, 0 sort to -10, 0, 0, 5, 5. Each pair of equals must keep its table order,
  // so the sort has to be stable.
  Bootstrap* b = Make({Row("Late", PlainObjectFactory<GreeterA>(), 5), Row("First", PlainObjectFactory<GreeterB>(), -10),
                       Row("MiddleOne", SceneComponentFactory<SceneService>()),
                       Row("LateToo", PlainObjectFactory<GreeterA>(), 5),
                       Row("MiddleTwo", SceneComponentFactory<OtherSceneService>())});
  EXPECT_EQ(Names(*b), (std::vector<std::string>{"First", "MiddleOne", "MiddleTwo", "Late", "LateToo"}));
}

TEST_F(BootstrapTest, ASceneServiceIsEnabledBeforeTheNextIsInjectedAndLogsItsInjection) {
  LogCapture log;
  Make({Row("One", SceneComponentFactory<SceneService>()), Row("Plain", PlainObjectFactory<GreeterA>()),
        Row("Two", SceneComponentFactory<OtherSceneService>())});
  // "enable One" before "awake Two" is the point: creating all services first and enabling them
  // afterwards would give both awakes in a row. The plain object between them records nothing.
  EXPECT_EQ(g_events, (std::vector<std::string>{"awake One", "enable One", "awake Two", "enable Two"}));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Inject One"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Inject Two"));
  EXPECT_FALSE(log.Contains(LogLevel::Info, "Inject Plain"));
  // Each scene service lives on a kept object named after its class.
  GameObject* host = world->Find("One");
  ASSERT_NE(host, nullptr);
  EXPECT_NE(host->GetComponent<SceneService>(), nullptr);
}

TEST_F(BootstrapTest, SkipsServicesOffByPlatformEnableOrFactory) {
  Application::SetPlatformCode(11);
  ServiceRow disabled = Row("Disabled", PlainObjectFactory<GreeterA>());
  disabled.inject.Enable = false;
  // An empty factory leaves nothing to create the object with, so the row drops out although its
  // platform and Enable both pass.
  ServiceRow unbuilt = Row("Unbuilt", {});
  Bootstrap* b = Make({Row("Android", PlainObjectFactory<GreeterA>(), 0, false, 11),
                       Row("Ios", PlainObjectFactory<GreeterA>(), 0, false, 8), disabled, unbuilt,
                       Row("Everywhere", PlainObjectFactory<GreeterB>())});
  EXPECT_EQ(Names(*b), (std::vector<std::string>{"Android", "Everywhere"}));
}

TEST_F(BootstrapTest, StartsStartupServicesOnTheFirstFrameInTableOrderAfterTheContainersScripts) {
  // Order and table position disagree on purpose: -5 creates Early before Late, while start-up
  // must still take Late first. Absent targets platform 8, which is not the one in force here, so
  // it has no instance to start.
  Bootstrap* b = Make({Row("Late", SceneComponentFactory<OtherSceneService>(), 5, true),
                       Row("Early", SceneComponentFactory<SceneService>(), -5, true),
                       Row("NotMarked", PlainObjectFactory<GreeterA>()),
                       Row("NoContract", SceneComponentFactory<NotStartable>(), 0, true),
                       Row("Absent", SceneComponentFactory<AbsentService>(), 0, true, 8)});
  b->gameObject()->AddComponent<ScriptOnContainer>();
  // Drops the awake and enable events of creation, leaving only start-up calls to compare.
  g_events.clear();
  EXPECT_FALSE(b->started());
  world->Step();
  EXPECT_TRUE(b->started());
  // Started in the table's order, not the creation order; a marked class without the contract
  // or without a live instance is skipped without a word.
  EXPECT_EQ(b->startedServices(), (std::vector<std::string>{"Late", "Early"}));
  EXPECT_EQ(g_events, (std::vector<std::string>{"startup Late", "startup Early"}));
  std::vector<std::string> names = Names(*b);
  // Four services were injected (Early, NotMarked, NoContract, Late), so the container's own
  // components, Bootstrap itself included, follow at indices 4 and 5.
  ASSERT_EQ(names.size(), 6u);
  EXPECT_EQ(names[4], "Bootstrap");
  EXPECT_EQ(names[5], "ScriptOnContainer");
  world->Step();
  EXPECT_EQ(b->startedServices().size(), 2u);  // once only
}

TEST_F(BootstrapTest, LookupsGiveTheFirstMatchAndNothingForAnUnknownContract) {
  Bootstrap* b = Make({Row("A", PlainObjectFactory<GreeterA>()), Row("B", PlainObjectFactory<GreeterB>()),
                       Row("First", SceneComponentFactory<FirstBackEnd>()),
                       Row("Second", SceneComponentFactory<SecondBackEnd>())});
  ASSERT_NE(Bootstrap::GetService<IGreeter>(), nullptr);
  // Both greeters answer for IGreeter; A wins because it was injected first.
  EXPECT_EQ(Bootstrap::GetService<IGreeter>()->Greet(), "A");
  EXPECT_EQ(b->GetRequiredService<GreeterB>()->Greet(), "B");
  EXPECT_EQ(Bootstrap::GetService<IAnalytics>(), dynamic_cast<IAnalytics*>(world->Find("First")->GetComponent<FirstBackEnd>()));
  // Counted before the failed lookup, so that a miss which added an entry or created an object
  // would show.
  const size_t before = b->m_Services.size();
  const size_t objects = world->objectCount();
  EXPECT_EQ(Bootstrap::GetService<IStartup>(), nullptr);
  EXPECT_EQ(b->m_Services.size(), before);
  EXPECT_EQ(world->objectCount(), objects);
}

TEST_F(BootstrapTest, WithTheFirstBackEndSwitchedOffTheNextAnswers) {
  rows_ = {Row("First", SceneComponentFactory<FirstBackEnd>(), 0, false, -1, "FirstPackage"),
           Row("Second", SceneComponentFactory<SecondBackEnd>())};
  Bootstrap::rowsForTests = &rows_;
  // The switches are read at creation; a container made by hand in a test takes them from
  // the field before injecting again.
  GameObject* host = world->CreateObject("Bootstrap");
  Bootstrap* b = host->AddComponent<Bootstrap>();
  // AddComponent has already injected from this same table. Without emptying the list, the entries
  // of that pass would stand beside those of the second one.
  b->m_Services.clear();
  b->serviceConfigurations = ServiceConfigurations::Parse(R"({"configs":[{"name":"firstpackage","enable":false}]})");
  for (const ServiceRow& row : rows_) b->InjectService(row);
  // The switch says "firstpackage" and the row "FirstPackage": the match ignores letter case here
  // too.
  EXPECT_EQ(Names(*b), (std::vector<std::string>{"Second"}));
  EXPECT_NE(dynamic_cast<SecondBackEnd*>(Bootstrap::GetService<IAnalytics>()), nullptr);
}

TEST_F(BootstrapTest, AddServiceAppendsAPlainObject) {
  // An empty table is still a table: the container injects nothing instead of turning to the
  // registry, so the added service is the only entry.
  Bootstrap* b = Make({});
  GreeterB* added = b->AddService<GreeterB>();
  ASSERT_EQ(b->m_Services.size(), 1u);
  EXPECT_EQ(b->m_Services[0].className, "GreeterB");
  EXPECT_EQ(Bootstrap::GetService<IGreeter>(), added);
}

TEST_F(BootstrapTest, ASecondContainerDestroysItsOwnObjectAtOnce) {
  Bootstrap* first = Make({Row("A", PlainObjectFactory<GreeterA>())});
  GameObject* secondHost = world->CreateObject("Bootstrap2");
  // Taken before the second container is added, because secondHost points to a destroyed object
  // afterwards and only the Ref can still be asked.
  Ref<GameObject> second(secondHost);
  secondHost->AddComponent<Bootstrap>();
  EXPECT_FALSE(second.alive());
  EXPECT_EQ(Bootstrap::Instance, first);
  // The duplicate must leave the first container's list as it was, though both see the same table.
  EXPECT_EQ(first->m_Services.size(), 1u);
  world->Step();
  EXPECT_EQ(Bootstrap::Instance, first);
}

TEST_F(BootstrapTest, WithoutAContainerLookupsGiveNothing) {
  EXPECT_EQ(Bootstrap::Instance, nullptr);
  EXPECT_EQ(Bootstrap::GetService<IAnalytics>(), nullptr);
  Bootstrap* b = Make({});
  // Destroying the container has to clear Instance as well, or static lookups would go through a
  // dead pointer.
  world->DestroyImmediate(b->gameObject());
  EXPECT_EQ(Bootstrap::Instance, nullptr);
}

TEST_F(BootstrapTest, TheContainerAndItsServicesSurviveASceneChange) {
  Make({Row("One", SceneComponentFactory<SceneService>())});
  world->UnloadSceneObjects();
  EXPECT_NE(Bootstrap::Instance, nullptr);
  EXPECT_NE(world->Find("One"), nullptr);
}

}  // namespace
}  // namespace glyph
