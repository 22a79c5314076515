#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

// The state machine an Animator runs: named states each playing a clip, boolean parameters,
// triggers, and transitions between states. Transitions switch at once (no cross-fade).
class AnimatorController {
 public:
  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be null: a state that holds the pose
    float speed = 1.0f;
  };
  enum class ParameterType { Bool, Trigger };
  struct Parameter {
    std::string name;
    ParameterType type;
    bool default_value = false;
  };
  // Met when the bool parameter equals `value`, or when the trigger is set.
  struct Condition {
    std::string parameter;
    bool value = true;
  };
  struct Transition {
    std::string from;  // kAnyState: from every state except the target itself
    std::string to;
    std::vector<Condition> conditions;  // all must hold
    // With an exit time, the transition also waits until the state has played this fraction
    // of its clip (1 = to its end); without conditions, it then always fires.
    std::optional<float> exit_time;
  };
  static constexpr std::string_view kAnyState = "*";

  // The first state added is the entry state unless another is named.
  State& add_state(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
  void set_entry_state(std::string name) { entry_ = std::move(name); }
  const std::string& entry_state() const;

  void add_bool(std::string name, bool default_value = false);
  void add_trigger(std::string name);
  Transition& add_transition(std::string from, std::string to, std::vector<Condition> conditions,
                             std::optional<float> exit_time = std::nullopt);

  const State* find_state(std::string_view name) const;
  const Parameter* find_parameter(std::string_view name) const;
  const std::vector<State>& states() const { return states_; }
  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<Transition>& transitions() const { return transitions_; }

 private:
  std::vector<State> states_;
  std::vector<Parameter> parameters_;
  std::vector<Transition> transitions_;
  std::string entry_;
};

}  // namespace engine
