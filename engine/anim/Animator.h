#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Runs an AnimatorController on its object: the current state's clip is sampled every frame
// in the engine's animation phase (scaled game time, so it halts at time scale 0) and written to
// the object and its children; marked moments call operations of the behaviours on this object.
//
// A marked moment fires exactly once each time the playhead passes it: once per loop of a
// looping clip, once for a clip that has reached its end and holds there, and again after the
// state is played or reset anew. A moment at 0 fires on the state's first frame.
//
// Becoming enabled and active restarts the machine (reset()), unless keep_state_on_disable is
// set, so a panel that is shown again plays its entry animation from the start.
class Animator : public Component {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller)
      : controller_(std::move(controller)) {}
  ~Animator() override;

  void set_controller(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  // Switches to the state at once, `normalized_time` into its clip (0 = the start; playing the
  // current state again restarts it). An unknown state logs a warning and changes nothing.
  bool play(std::string_view state, float normalized_time = 0.0f);

  // Unknown parameters log a warning once and are ignored.
  void set_bool(std::string_view name, bool value);
  bool get_bool(std::string_view name) const;
  void set_trigger(std::string_view name);
  void reset_trigger(std::string_view name);

  // Back to the start: every animated property as it was before the animator first ran, every
  // parameter at its default, the entry state from its beginning.
  void reset();

  // Empty before a controller is set.
  const std::string& current_state() const;
  bool is_in_state(std::string_view name) const { return current_state() == name; }
  // Seconds into the current state (grows past the clip's length).
  double state_time() const { return time_; }
  // Completed plays of the current clip plus the fraction of the current one.
  double normalized_time() const;

  // A multiplier on every state's speed.
  float speed() const { return speed_; }
  void set_speed(float s) { speed_ = s; }
  bool keep_state_on_disable() const { return keep_state_; }
  void set_keep_state_on_disable(bool b) { keep_state_ = b; }

  // One animation step of `dt` seconds of scaled game time; AnimationSystem calls it.
  void tick(double dt);

  // Every live animator, in creation order.
  static const std::vector<Animator*>& all();

  void awake() override;
  void on_enable() override;

 private:
  struct Snapshot {
    std::string path;
    AnimatedProperty property;
    Vec4 value;
  };

  void enter(const AnimatorController::State* state, float normalized_time);
  const AnimatorController::Transition* pick_transition() const;
  bool condition_holds(const AnimatorController::Condition& c) const;
  void capture_initial_pose();
  GameObject* target(const std::string& path) const;
  bool read(GameObject& target, AnimatedProperty p, Vec4& out) const;
  void write(GameObject& target, AnimatedProperty p, const Vec4& v) const;
  void apply_pose(const AnimationClip& clip, float clip_time);
  void fire_events(const AnimationClip& clip, double from, double to, bool include_from);
  void warn_parameter(std::string_view name) const;

  std::shared_ptr<const AnimatorController> controller_;
  const AnimatorController::State* state_ = nullptr;
  double time_ = 0.0;          // double, so 0.01 s frames add up to a marked moment exactly
  bool fresh_ = false;         // the state was just entered: a moment at its start fires
  std::uint64_t entries_ = 0;  // counts state entries, so an event handler's play() wins
  std::map<std::string, bool, std::less<>> bools_;
  std::set<std::string, std::less<>> triggers_;
  std::vector<Snapshot> initial_;
  bool captured_ = false;
  float speed_ = 1.0f;
  bool keep_state_ = false;
};

}  // namespace engine
