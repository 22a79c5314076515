/*
 * Steps one object's state machine: a tick takes at most one transition, moves the playhead,
 * writes the sampled pose to the targets, then calls operations for the marked moments passed.
 * state_ points into the controller that controller_ keeps alive, so replacing the controller
 * clears it. The starting pose is captured once per controller, and reset() writes it back before
 * entering the entry state. Each entry raises entries_ and sets fresh_, which is how event firing
 * notices a switch made by a handler.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {
std::vector<Animator*>& registry() {
  static std::vector<Animator*> animators;
  return animators;
}
// Vec4 holds a rotation as x, y, z, w but Quat takes w first: (0, 0, 0, 1) becomes Quat(1, 0, 0,
// 0).
Quat to_quat(const Vec4& v) {
  return Quat(v.w, v.x, v.y, v.z);
}
// Seconds of slack when comparing the playhead with a marked moment, as routine waits have.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Animator::~Animator() {
  std::erase(registry(), this);
}

const std::vector<Animator*>& Animator::all() {
  return registry();
}

void Animator::awake() {
  registry().push_back(this);
  capture_initial_pose();
}

void Animator::on_enable() {
  if (keep_state_ && state_) return;
  reset();
}

// Before awake() this only stores the controller and leaves the capture to awake(). Afterwards the
// pose at the moment of the swap becomes the new starting pose, including whatever the old
// controller last wrote.
void Animator::set_controller(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  captured_ = false;
  initial_.clear();
  state_ = nullptr;
  if (std::find(registry().begin(), registry().end(), this) != registry().end()) {
    capture_initial_pose();
    reset();
  }
}

GameObject* Animator::target(const std::string& path) const {
  if (path.empty()) return &game_object();
  return game_object().find_child(path);
}

bool Animator::read(GameObject& t, AnimatedProperty p, Vec4& out) const {
  switch (p) {
    case AnimatedProperty::LocalPosition:
      out = Vec4(t.transform().local_position(), 0.0f);
      return true;
    case AnimatedProperty::LocalRotation: {
      const Quat& q = t.transform().local_rotation();
      out = {q.x, q.y, q.z, q.w};
      return true;
    }
    case AnimatedProperty::LocalScale:
      out = Vec4(t.transform().local_scale(), 0.0f);
      return true;
    case AnimatedProperty::ImageAlpha:
      if (auto* img = t.get_component<Image>()) {
        out = {img->alpha(), 0, 0, 0};
        return true;
      }
      return false;
    case AnimatedProperty::Active:
      out = {t.active_self() ? 1.0f : 0.0f, 0, 0, 0};
      return true;
  }
  return false;
}

void Animator::write(GameObject& t, AnimatedProperty p, const Vec4& v) const {
  switch (p) {
    case AnimatedProperty::LocalPosition:
      t.transform().set_local_position(Vec3(v));
      break;
    case AnimatedProperty::LocalRotation:
      t.transform().set_local_rotation(to_quat(v));
      break;
    case AnimatedProperty::LocalScale:
      t.transform().set_local_scale(Vec3(v));
      break;
    case AnimatedProperty::ImageAlpha:
      if (auto* img = t.get_component<Image>()) img->set_alpha(v.x);
      break;
    case AnimatedProperty::Active:
      t.set_active(v.x > 0.5f);
      break;
  }
}

// Covers the clips of every state, so reset() can undo what any of them animated. captured_ keeps
// a later call from recording animated values as the start. A property that can't be read now,
// such as one on a missing child, is never restored.
void Animator::capture_initial_pose() {
  if (captured_ || !controller_) return;
  captured_ = true;
  for (const auto& s : controller_->states()) {
    if (!s.clip) continue;
    for (const auto& track : s.clip->tracks()) {
      const bool seen = std::any_of(initial_.begin(), initial_.end(), [&](const Snapshot& x) {
        return x.path == track.path && x.property == track.property;
      });
      if (seen) continue;
      GameObject* t = target(track.path);
      Vec4 v;
      if (t && read(*t, track.property, v)) initial_.push_back({track.path, track.property, v});
    }
  }
}

// Bools and triggers set earlier are lost here, so set them after the reset. If the entry state
// isn't found, state_ becomes null and tick() does nothing.
void Animator::reset() {
  if (!controller_) return;
  for (const auto& s : initial_)
    if (GameObject* t = target(s.path)) write(*t, s.property, s.value);
  bools_.clear();
  triggers_.clear();
  for (const auto& p : controller_->parameters())
    if (p.type == AnimatorController::ParameterType::Bool) bools_[p.name] = p.default_value;
  enter(controller_->find_state(controller_->entry_state()), 0.0f);
}

void Animator::enter(const AnimatorController::State* state, float normalized_time) {
  state_ = state;
  const float len = state && state->clip ? state->clip->length() : 0.0f;
  time_ = normalized_time * len;
  fresh_ = true;
  ++entries_;
}

bool Animator::play(std::string_view name, float normalized_time) {
  const AnimatorController::State* s = controller_ ? controller_->find_state(name) : nullptr;
  if (!s) {
    Log::warning("Animator on '" + game_object().name() + "': no state '" + std::string(name) +
                 "'");
    return false;
  }
  enter(s, normalized_time);
  return true;
}

const std::string& Animator::current_state() const {
  static const std::string none;
  return state_ ? state_->name : none;
}

// A 2 s clip at 2.5 s gives 1.25. With no clip or an empty one the result is 1, so an exit time of
// up to 1 is met at once.
double Animator::normalized_time() const {
  const double len = state_ && state_->clip ? state_->clip->length() : 0.0;
  return len > 0.0 ? time_ / len : 1.0;
}

void Animator::warn_parameter(std::string_view name) const {
  Log::once(LogLevel::Warning, "animator-param:" + game_object().name() + ":" + std::string(name),
            "Animator on '" + game_object().name() + "': no parameter '" + std::string(name) + "'");
}

void Animator::set_bool(std::string_view name, bool value) {
  const auto* p = controller_ ? controller_->find_parameter(name) : nullptr;
  if (!p || p->type != AnimatorController::ParameterType::Bool) return warn_parameter(name);
  bools_[std::string(name)] = value;
}

bool Animator::get_bool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::set_trigger(std::string_view name) {
  const auto* p = controller_ ? controller_->find_parameter(name) : nullptr;
  if (!p || p->type != AnimatorController::ParameterType::Trigger) return warn_parameter(name);
  triggers_.insert(std::string(name));
}

void Animator::reset_trigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it != triggers_.end()) triggers_.erase(it);
}

// A set trigger meets the condition whatever its `value`; an unset one has no entry in bools_, so
// it fails even for `value` false.
bool Animator::condition_holds(const AnimatorController::Condition& c) const {
  if (triggers_.count(c.parameter)) return true;
  auto it = bools_.find(c.parameter);
  return it != bools_.end() && it->second == c.value;
}

// Needs controller_ and state_, which tick() checks first. Within a pass the first transition that
// qualifies wins, so the order of adding them is their priority.
const AnimatorController::Transition* Animator::pick_transition() const {
  // Transitions from any state go first: they interrupt whatever plays (a death, a walk).
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& t : controller_->transitions()) {
      const bool any = t.from == AnimatorController::kAnyState;
      if (pass == 0 ? !any : any) continue;
      if (!controller_->find_state(t.to)) continue;
      // An any-state transition into the current state would restart it every frame while its
      // conditions hold, so it is passed over. A transition that names the same state at both ends
      // is allowed.
      if (any ? t.to == state_->name : t.from != state_->name) continue;
      if (t.exit_time && normalized_time() + kTimeEpsilon < *t.exit_time) continue;
      // all_of accepts an empty list, so without this line such a transition would leave the state
      // at once.
      if (t.conditions.empty() && !t.exit_time) continue;
      if (std::all_of(t.conditions.begin(), t.conditions.end(),
                      [&](const auto& c) { return condition_holds(c); }))
        return &t;
    }
  }
  return nullptr;
}

void Animator::apply_pose(const AnimationClip& clip, float clip_time) {
  for (const auto& track : clip.tracks()) {
    GameObject* t = target(track.path);
    if (!t) {
      Log::once(LogLevel::Warning, "animator-path:" + game_object().name() + ":" + track.path,
                "Animator on '" + game_object().name() + "': no child '" + track.path + "'");
      continue;
    }
    write(*t, track.property, track.sample(clip_time));
  }
}

void Animator::fire_events(const AnimationClip& clip, double from, double to, bool include_from) {
  if (clip.events().empty()) return;
  const double len = clip.length();
  std::vector<const AnimationEvent*> due;
  // The slack shifts both ends alike: a moment at 0.5 fires when a frame ends at 0.4999999, and
  // the next range, which starts there, leaves it out.
  auto passed = [&](double at) {
    return (include_from ? at >= from - kTimeEpsilon : at > from + kTimeEpsilon) &&
           at <= to + kTimeEpsilon;
  };
  if (clip.loop() && len > 0.0) {
    // Each loop repeats the moments `len` later. For a 1 s clip, a frame from 0.9 to 2.1 and a
    // moment at 0.25, k runs from 0 to 2 and tries 0.25, 1.25 and 2.25; only 1.25 is in range.
    const auto first = static_cast<long>(std::floor(std::max(from, 0.0) / len));
    const auto last = static_cast<long>(std::floor((to + kTimeEpsilon) / len));
    for (long k = first; k <= last; ++k)
      for (const auto& e : clip.events())
        if (passed(static_cast<double>(k) * len + e.time)) due.push_back(&e);
  } else {
    for (const auto& e : clip.events())
      if (e.time <= len && passed(e.time)) due.push_back(&e);
  }
  // Both are taken before any handler runs. The token is checked first afterwards, because
  // entries_ can't be read once this animator is destroyed.
  const std::uint64_t entry = entries_;
  const auto token = life_token();
  for (const AnimationEvent* e : due) {
    std::vector<Behaviour*> receivers;
    for (Behaviour* b : game_object().get_components<Behaviour>())
      if (b->has_operation(e->operation)) receivers.push_back(b);
    if (receivers.empty())
      Log::once(LogLevel::Warning, "animator-event:" + game_object().name() + ":" + e->operation,
                "Animator on '" + game_object().name() + "': no behaviour has the operation '" +
                    e->operation + "' of a marked moment");
    const OpArg arg = e->argument;
    for (Behaviour* b : receivers) b->call_operation(e->operation, arg);
    // A handler that destroyed this object or played another state ends this pass.
    if (!token->alive || entries_ != entry) return;
  }
}

void Animator::tick(double dt) {
  if (!controller_ || !state_ || !is_active_and_enabled()) return;
  if (const auto* t = pick_transition()) {
    // Uses up only the triggers of the transition taken; bools keep their values.
    for (const auto& c : t->conditions) reset_trigger(c.parameter);
    enter(controller_->find_state(t->to), 0.0f);
    if (!state_) return;
  }
  const double from = time_;
  const bool include_from = fresh_;
  fresh_ = false;
  time_ += dt * state_->speed * speed_;
  const AnimationClip* clip = state_->clip.get();
  if (!clip) return;
  const double len = clip->length();
  // time_ itself is never wrapped or capped: at 2.3 s a looping 1 s clip shows 0.3, and one that
  // holds shows its end.
  double at = std::min(time_, len);
  if (clip->loop() && len > 0.0) at = std::fmod(time_, len);
  apply_pose(*clip, static_cast<float>(at));
  // The pose may have switched this object off, and then its moments don't fire.
  if (!is_active_and_enabled()) return;
  // Looping clips pass unwrapped times, so that each loop's moments can be told apart. Otherwise
  // `to` stops at the clip's end while later `from` values lie at or past it, so nothing fires
  // again during the hold.
  fire_events(*clip, from, clip->loop() ? time_ : std::min(time_, len), include_from);
}

}  // namespace engine
