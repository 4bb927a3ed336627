// Animator parameters, states and end events; particle bursts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/frame_hooks.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "engine/time.h"
#include "engine/world.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

TEST(AnimatorTest, BoolsAndTriggersAreReadBack) {
  test::HeadlessWorld world;
  auto* a = world->CreateObject("figure")->AddComponent<Animator>();
  EXPECT_FALSE(a->GetBool("Change"));  // unknown: false
  a->SetBool("Change", true);
  a->SetBool("Invulnerable", true);
  a->SetBool("Invulnerable", false);
  EXPECT_TRUE(a->GetBool("Change"));
  EXPECT_FALSE(a->GetBool("Invulnerable"));
  a->SetFloat("blend", 0.5f);
  a->SetInteger("step", 3);
  EXPECT_FLOAT_EQ(a->GetFloat("blend"), 0.5f);
  EXPECT_EQ(a->GetInteger("step"), 3);

  // A trigger with no transition to consume it stays set across frames until reset.
  a->SetTrigger("Play");
  world->RunFrames(5);
  EXPECT_TRUE(a->IsTriggerSet("Play"));
  a->ResetTrigger("Play");
  EXPECT_FALSE(a->IsTriggerSet("Play"));
}

TEST(AnimatorTest, TransitionsConsumeTriggersAndFollowBools) {
  test::HeadlessWorld world;
  auto* a = world->CreateObject("panel")->AddComponent<Animator>();
  a->AddState({"Idle", 1, true});
  a->AddState({"Hide", 0.5f, false});
  a->AddState({"Combo", 0.5f, true});
  a->AddTransition({"Idle", "Hide", {{Animator::Condition::Mode::If, "Play"}}});
  a->AddTransition({"", "Combo", {{Animator::Condition::Mode::If, "InCombo"}}});
  a->AddTransition({"Combo", "Idle", {{Animator::Condition::Mode::IfNot, "InCombo"}}});
  world->Step();
  EXPECT_EQ(a->currentState(), "Idle");
  a->SetTrigger("Play");
  world->Step();
  EXPECT_EQ(a->currentState(), "Hide");
  EXPECT_FALSE(a->IsTriggerSet("Play"));  // consumed by the transition
  a->SetBool("InCombo", true);
  world->Step();
  EXPECT_EQ(a->currentState(), "Combo");
  world->RunFrames(3);
  EXPECT_EQ(a->currentState(), "Combo");  // "any state" does not restart the current one
  a->SetBool("InCombo", false);
  world->Step();
  EXPECT_EQ(a->currentState(), "Idle");
}

TEST(AnimatorTest, EndEventOncePerPlayAtTheStateLengthOverSpeed) {
  test::HeadlessWorld world;
  auto* a = world->CreateObject("figure")->AddComponent<Animator>();
  std::vector<std::string> ends;
  std::vector<float> seen;
  a->onAnimationEnd.Add([&](std::string s) { ends.push_back(s); });
  a->AddState({"Idle", 1, true});
  a->AddState({"Change", 0.5f, false, [&](float t) { seen.push_back(t); }});
  world->Step();
  a->speed = 2;
  a->Play("Change");
  world->RunFrames(14);  // 14/60 s × 2 = 0.467 s of a 0.5 s state
  EXPECT_TRUE(ends.empty());
  world->RunFrames(1);
  EXPECT_EQ(ends, (std::vector<std::string>{"Change"}));
  EXPECT_FLOAT_EQ(seen.back(), 1);
  world->RunFrames(30);
  EXPECT_EQ(ends.size(), 1u);  // held at its end, not raised again
  EXPECT_TRUE(a->IsInState("Change"));

  a->Play("Change");
  a->speed = 0;  // stopped: time stands
  world->RunFrames(60);
  EXPECT_EQ(ends.size(), 1u);
  a->speed = 1;
  world->RunFrames(31);
  EXPECT_EQ(ends.size(), 2u);

  // Looping states never end; game time frozen holds animations (unless unscaled).
  a->Play("Idle");
  world->RunFrames(120);
  EXPECT_EQ(ends.size(), 2u);
  Time::SetTimeScale(0);
  a->Play("Change");
  world->RunFrames(60);
  EXPECT_EQ(ends.size(), 2u);
  a->useUnscaledTime = true;
  world->RunFrames(31);
  EXPECT_EQ(ends.size(), 3u);
}

// A controller waiting in a looping state with nothing to do rests from its start (it never joins
// the frame's Update list), yet a parameter set wakes it and it leaves in the same frame and with
// the same time as one that is called each frame.
TEST(AnimatorTest, AWaitingControllerKeepsItsTimeAndWakesOnAParameter) {
  test::HeadlessWorld world;
  auto make = [&](std::function<void(float)> onUpdate) {
    auto* a = world->CreateObject("obstacle")->AddComponent<Animator>();
    a->AddState({"Waiting", 1, true, std::move(onUpdate)});
    a->AddState({"Enter", 0.45f, false});
    a->AddTransition({"Waiting", "Enter", {{Animator::Condition::Mode::If, "Enter"}}});
    return a;
  };
  Animator* resting = make({});
  int calls = 0;
  Animator* called = make([&](float) { ++calls; });
  world->RunFrames(10);
  EXPECT_EQ(calls, 10);
  resting->SetBool("Enter", true);
  called->SetBool("Enter", true);
  world->Step();
  EXPECT_TRUE(resting->IsInState("Enter"));
  EXPECT_TRUE(called->IsInState("Enter"));
  EXPECT_NEAR(resting->stateTime(), called->stateTime(), 1e-6f);
}

// Animators given one controller share its states and transitions, yet each keeps its own
// parameters, state and time, and a state's call is told which animator it runs on. Adding to one
// of them gives that one a copy of its own; the others keep the controller as it was.
TEST(AnimatorTest, ASharedControllerKeepsEachAnimatorItsOwn) {
  test::HeadlessWorld world;
  std::vector<std::pair<std::string, float>> seen;
  auto controller = std::make_shared<Animator::Controller>();
  controller->states.push_back({"Waiting", 1, true, {}, {}});
  controller->states.push_back({"Enter", 0.5f, false, {}, [&](Animator& a, float t) {
                                  seen.emplace_back(a.gameObject()->name, t);
                                }});
  controller->transitions.push_back({"Waiting", "Enter", {{Animator::Condition::Mode::If, "Enter"}}});
  auto make = [&](const char* name) {
    auto* a = world->CreateObject(name)->AddComponent<Animator>();
    a->SetController(controller);
    return a;
  };
  Animator* first = make("first");
  Animator* second = make("second");
  EXPECT_EQ(first->currentState(), "Waiting");  // the default state is entered at once
  EXPECT_EQ(&first->controller(), &second->controller());
  world->RunFrames(3);
  first->SetBool("Enter", true);
  world->RunFrames(2);
  EXPECT_TRUE(first->IsInState("Enter"));
  EXPECT_TRUE(second->IsInState("Waiting"));
  EXPECT_FALSE(second->GetBool("Enter"));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, "first");

  second->AddState({"Idle", 1, true});
  EXPECT_TRUE(second->HasState("Idle"));
  EXPECT_FALSE(first->HasState("Idle"));
  EXPECT_EQ(controller->states.size(), 2u);
  second->SetBool("Enter", true);
  world->RunFrames(2);
  EXPECT_TRUE(second->IsInState("Enter"));  // its copy kept the shared states and transitions
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen.back().first, "second");
}

TEST(ParticleTest, BurstCountMovesAndExpires) {
  test::HeadlessWorld world;
  GameObject* o = world->CreateObject("burst");
  o->transform().localPosition = {0, 1, 5};
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->burstCount = 12;
  ps->startLifetime = 0.5f;
  ps->gravityModifier = 1;
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 12);
  EXPECT_TRUE(ps->isPlaying());
  world->RunFrames(10);
  EXPECT_EQ(ps->particleCount(), 12);
  world->RunFrames(25);  // past half a second
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());

  ps->Play();
  ps->Play();  // bursts add up
  EXPECT_EQ(ps->particleCount(), 24);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleTest, PlaysWhenActivatedAndDrawsSmallQuads) {
  test::HeadlessWorld world;
  GameObject* cam = world->CreateObject("cam");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  GameObject* o = world->CreateObject("burst");
  o->transform().localPosition = {0, 0, 10};
  o->transform().localScale = {2, 2, 2};
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->burstCount = 7;  // set right after creation: the deferred play uses it
  world->Step();
  EXPECT_EQ(ps->particleCount(), 7);
  DrawList frame;
  BuildFrame(*world, frame);
  size_t quads = 0;
  for (const auto& c : frame.commands) quads += c.vertices.size() / 6;
  EXPECT_EQ(quads, 7u);

  // A pooled effect: deactivated, then shown again, plays a fresh burst.
  o->SetActive(false);
  ps->Stop();
  o->SetActive(true);
  world->Step();
  EXPECT_EQ(ps->particleCount(), 7);
}

}  // namespace
}  // namespace glyph
