// animator.h: an animation controller: named parameters (bools, triggers, floats, ints) that
// components set, simple states with a length in seconds, transitions on those parameters, and
// events when a state is entered and when a played non-looping state reaches its end. A state's
// time advances by deltaTime × speed in Update (real time when useUnscaledTime is set); what a
// state shows is up to the game, through the state's onUpdate(normalizedTime). A controller with
// nothing to do (its state has no onUpdate and cannot end or leave by itself) rests out of the
// frame's Update list until a parameter is set or a state is played; its state time still counts
// the frames it rested.
//
// The states and transitions are a Controller, which many animators may share (every obstacle of
// a template): made once, it is only read. Adding a state or a transition to an animator that
// shares its controller gives it a copy of its own first.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"

namespace glyph {

class Animator : public Component {
 public:
  struct State {
    std::string name;
    float length = 1;   // seconds at speed 1
    bool loop = false;
    std::function<void(float normalizedTime)> onUpdate;  // called each frame while current
    // The same for a state of a shared controller, told which animator it runs on (a state has
    // one or the other).
    std::function<void(Animator& animator, float normalizedTime)> onUpdateOn;
  };
  struct Condition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual } mode = Mode::If;
    std::string parameter;
    float threshold = 0;
  };
  struct Transition {
    std::string from;  // "" = from any state
    std::string to;
    std::vector<Condition> conditions;  // all must hold; triggers used here are consumed
    bool hasExitTime = false;
    float exitTime = 1;  // normalized time of `from` after which it may leave
  };
  struct Controller {
    std::vector<State> states;  // the first is the default
    std::vector<Transition> transitions;
  };

  float speed = 1;
  bool useUnscaledTime = false;
  Event<std::string> onStateEnter;   // a state became current (by Play or a transition)
  Event<std::string> onAnimationEnd; // a played non-looping state reached its end (once per play)

  // Parameters; reading an unknown one gives false / 0.
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  // A trigger stays set until a transition consumes it or it is reset.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;

  // States and transitions.
  void AddState(State state);  // the first state added is the default
  void AddTransition(Transition transition);
  // All of them at once, shared with whoever else holds the controller; the default state is
  // entered as when it is added first.
  void SetController(std::shared_ptr<const Controller> controller);
  const Controller& controller() const;
  bool HasState(const std::string& name) const;
  void Play(const std::string& state, float normalizedTime = 0);
  const std::string& currentState() const { return current_; }
  bool IsInState(const std::string& name) const { return current_ == name; }
  float stateTime() const;                   // seconds into the current state
  float normalizedTime() const;              // 0..1 for a single play; grows past 1 when looping

  // Advances by a time step (the Update does this with the frame's time).
  void Advance(float seconds);
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct Param {
    enum class Kind { Bool, Trigger, Float, Int } kind = Kind::Bool;
    float value = 0;
  };
  const State* Find(const std::string& name) const;
  bool Holds(const Condition& c) const;
  void Enter(const std::string& state, float normalizedTime);
  bool CanRest() const;
  Controller& OwnController();  // a controller of its own, to add to
  void Wake();
  double Clock() const;         // the time the state advances by (game or real seconds)
  float RestedSeconds() const;  // state time owed for the frames spent resting
  double restedSince_ = 0;      // Clock() at the last frame it advanced before resting
  // A controller has a few parameters: a list, not a tree (an obstacle's animator is one of tens
  // of thousands in a long level, and a smaller one is quicker to make, clear and free).
  std::vector<std::pair<std::string, Param>> params_;
  const Param* Lookup(const std::string& name) const;
  Param* Lookup(const std::string& name);
  Param& Named(const std::string& name);  // made when first set
  std::shared_ptr<const Controller> controller_;
  Controller* own_ = nullptr;  // controller_, when it is this animator's own (not shared)
  std::string current_;
  float time_ = 0;
  bool ended_ = false;
};

}  // namespace glyph
