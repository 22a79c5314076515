/*
 * Keeps states, parameters and transitions in the order they were added. States and parameters are
 * found by a linear search, so of two with the same name the first wins. An Animator holds
 * pointers into states_, so add all states before one runs.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {

// The returned reference is good only until the next state is added, since the vector may then
// move its contents.
AnimatorController::State& AnimatorController::add_state(std::string name,
                                                         std::shared_ptr<const AnimationClip> clip,
                                                         float speed) {
  states_.push_back({std::move(name), std::move(clip), speed});
  return states_.back();
}

// A named entry isn't checked against the states; find_state() gives null for an unknown one.
const std::string& AnimatorController::entry_state() const {
  static const std::string none;
  if (!entry_.empty()) return entry_;
  return states_.empty() ? none : states_.front().name;
}

void AnimatorController::add_bool(std::string name, bool default_value) {
  parameters_.push_back({std::move(name), ParameterType::Bool, default_value});
}

void AnimatorController::add_trigger(std::string name) {
  parameters_.push_back({std::move(name), ParameterType::Trigger, false});
}

AnimatorController::Transition& AnimatorController::add_transition(
    std::string from, std::string to, std::vector<Condition> conditions,
    std::optional<float> exit_time) {
  transitions_.push_back({std::move(from), std::move(to), std::move(conditions), exit_time});
  return transitions_.back();
}

const AnimatorController::State* AnimatorController::find_state(std::string_view name) const {
  for (const auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimatorController::Parameter* AnimatorController::find_parameter(
    std::string_view name) const {
  for (const auto& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace engine
