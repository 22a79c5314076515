/*
 * Runs the frame loop and owns the scenes, the component list and the schedulers. step() sets the
 * clock, then takes hooks, fixed steps, starts, updates, timed work and late updates in a fixed
 * order, and leaves scene loads and freeing memory to the end. Destruction has two stages:
 * destroy_now or destroy_component_now runs the hooks and marks things dead, and release_dead
 * later frees them, so loops over raw pointers stay valid in between. Flags on each component
 * record which lifecycle hooks have run, and refresh_component uses them to run just those still
 * due.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"

namespace engine {

Engine* Engine::current_ = nullptr;

// Hands out dense indexes into type_lists_. The counter outlives any engine, because type_slot
// keeps its number for the whole run of the program.
std::size_t Engine::next_type_slot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

namespace {

// Shared by every engine, so a version never repeats even when a new engine takes the place of
// an old one at the same address.
std::uint64_t next_components_version() {
  static std::atomic<std::uint64_t> next{0};
  // The first version is 1, so a new TypeList with version 0 always counts as out of date.
  return ++next;
}

void collect_subtree(GameObject& root, std::vector<GameObject*>& out) {
  // Parents come before their children, an order that destroy_now relies on for its hooks.
  out.push_back(&root);
  for (auto* c : root.children())
    if (c->alive()) collect_subtree(*c, out);
}
}  // namespace

Engine::Engine() {
  if (current_) throw std::logic_error("only one Engine may exist at a time");
  current_ = this;
  components_version_ = next_components_version();
  // Build indexes start at 0, so -1 cannot match a scene of the build list.
  persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
}

Engine::~Engine() {
  // Hooks that run during destruction can create new objects, so this repeats until no roots are
  // left, at most four times.
  for (int pass = 0; pass < 4; ++pass) {
    bool any = false;
    for (Scene* s : {active_.get(), persistent_.get()}) {
      if (!s) continue;
      for (auto* r : s->roots()) {
        destroy_now(*r);
        any = true;
      }
    }
    release_dead();
    if (!any) break;
  }
  routines_.stop_all();
  // The scenes go while current_ is still set, because the destructor of Behaviour reaches the
  // schedulers through it.
  active_.reset();
  persistent_.reset();
  current_ = nullptr;
}

Engine& Engine::current() {
  if (!current_) throw std::logic_error("no Engine is running");
  return *current_;
}

Engine* Engine::current_or_null() {
  return current_;
}

// ---- frame ----------------------------------------------------------------------------------

void Engine::step(double dt) {
  if (in_frame_) throw std::logic_error("Engine::step called from inside a frame");
  in_frame_ = true;
  // A negative dt becomes 0 and, with the default limit of 0.25, a frame of 3 s counts as 0.25 s.
  dt = std::clamp(dt, 0.0, max_delta_);
  ++frame_;
  routines_.set_frame(frame_);
  unscaled_delta_ = dt;
  delta_ = dt * time_scale_;
  time_ += delta_;
  unscaled_time_ += dt;
  // Delayed calls compare their due times with this clock, so it has to move before any of them
  // are ticked.
  clock_.now = time_;

  // Input, Render and EndOfFrame hooks get real time, so they keep moving at time scale 0;
  // Animation hooks get scaled time.
  run_hooks(Phase::Input, dt);
  run_fixed_steps();
  // Starts come after the fixed steps, so a component enabled by an input hook gets its first
  // update this frame but its first fixed_update in a later one.
  run_starts();

  // The component's own flags first: most have no per-frame work, and alive() reads another
  // allocation. A destroyed component's memory lasts until release_dead drops it from the list.
  const std::size_t n = components_.size();
  // The loop uses an index and a count taken beforehand because an update may attach components,
  // which can reallocate the vector. Those newcomers are not started yet and wait for the next
  // frame.
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (!(c->idle_ & Component::kNoUpdate) && c->enable_called_ && c->started_ && c->alive())
      run_guarded(c, "update", [c] { c->update(); });
  }

  delayed_.tick(frame_);
  routines_.tick_frame();
  run_hooks(Phase::Animation, delta_);

  const std::size_t m = components_.size();
  for (std::size_t i = 0; i < m; ++i) {
    Component* c = components_[i];
    if (!(c->idle_ & Component::kNoLateUpdate) && c->enable_called_ && c->started_ && c->alive())
      run_guarded(c, "late_update", [c] { c->late_update(); });
  }

  routines_.tick_end_of_frame();
  run_hooks(Phase::Render, dt);

  if (pending_load_) {
    // Copied and cleared first, so that a load requested by the scene's builder is kept for the
    // next frame instead of being wiped.
    const int index = *pending_load_;
    pending_load_.reset();
    perform_scene_load(index);
  }
  finish_async_loads();
  // No loop over components is running at this point, so dead ones can be freed.
  release_dead();
  run_hooks(Phase::EndOfFrame, dt);
  in_frame_ = false;
}

void Engine::run_fixed_steps() {
  fixed_accumulator_ += delta_;
  int steps = 0;
  const double saved_delta = delta_;
  // A small slack so that a frame of exactly one physics step is not carried over by rounding.
  while (fixed_accumulator_ + 1e-9 >= fixed_delta_ && steps < max_fixed_steps_) {
    fixed_accumulator_ -= fixed_delta_;
    ++steps;
    // delta() reads as the fixed step while fixed_update and the physics hooks run; the frame's
    // own value is put back at the end.
    delta_ = fixed_delta_;
    routines_.begin_physics_step();
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      if (!(c->idle_ & Component::kNoFixedUpdate) && c->enable_called_ && c->started_ && c->alive())
        run_guarded(c, "fixed_update", [c] { c->fixed_update(); });
    }
    run_hooks(Phase::FixedStep, fixed_delta_);
    // The scaled time this step simulated up to: what is left in the accumulator is later.
    routines_.tick_physics_step(time_ - fixed_accumulator_);
  }
  // Drops time that the step limit left over. From an empty accumulator, a frame of 0.25 s adds 15
  // steps' worth; 8 run, 7 remain, and this cuts them to 1.
  if (steps == max_fixed_steps_) fixed_accumulator_ = std::min(fixed_accumulator_, fixed_delta_);
  delta_ = saved_delta;
}

void Engine::run_starts() {
  // A start() may activate further components, and their starts run in this same frame.
  while (!start_queue_.empty()) {
    auto batch = std::move(start_queue_);
    start_queue_.clear();
    for (auto& entry : batch) {
      Component* c = entry.first;
      // The shared token is checked before the component is touched, since its memory may already
      // be freed.
      if (!entry.second->alive) continue;
      // Cleared even when the start is skipped, so that a component disabled before its start is
      // queued again once it is enabled.
      c->start_queued_ = false;
      if (c->started_ || !c->enable_called_) continue;
      // Set before the call, so a component that toggles itself inside start() is not queued a
      // second time.
      c->started_ = true;
      run_guarded(c, "start", [c] { c->start(); });
    }
  }
}

Engine::HookId Engine::add_hook(Phase phase, std::function<void(double)> fn, int order) {
  Hook h{++next_hook_, phase, order, std::move(fn)};
  // upper_bound puts a new hook after those of equal order, so they run in the order they were
  // added: with orders 0, 0, 10, a new 0 goes third.
  auto it = std::upper_bound(hooks_.begin(), hooks_.end(), h,
                             [](const Hook& a, const Hook& b) { return a.order < b.order; });
  hooks_.insert(it, std::move(h));
  return next_hook_;
}

void Engine::remove_hook(HookId id) {
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::run_hooks(Phase phase, double dt) {
  // Works on copies, so a hook may add or remove hooks. One removed by an earlier hook of the same
  // phase still runs this time.
  std::vector<std::function<void(double)>> fns;
  for (auto& h : hooks_)
    if (h.phase == phase) fns.push_back(h.fn);
  for (auto& f : fns) run_guarded(nullptr, "frame hook", [&] { f(dt); });
}

std::uint64_t Engine::operation_calls(std::string_view class_and_operation) const {
  // Looks up without inserting, so asking about an unknown operation leaves the map unchanged.
  auto it = operation_calls_.find(class_and_operation);
  return it == operation_calls_.end() ? 0 : it->second;
}

// ---- scenes ---------------------------------------------------------------------------------

void Engine::add_scene(std::string name, SceneBuilder builder) {
  build_list_.push_back({std::move(name), std::move(builder)});
}

std::optional<int> Engine::build_index_of(std::string_view name) const {
  // With duplicate names the first scene added wins.
  for (std::size_t i = 0; i < build_list_.size(); ++i)
    if (build_list_[i].name == name) return static_cast<int>(i);
  return std::nullopt;
}

bool Engine::load_scene(std::string_view name) {
  auto index = build_index_of(name);
  if (!index) {
    Log::error("cannot load scene '" + std::string(name) + "': it is not in the build list");
    return false;
  }
  return load_scene(*index);
}

bool Engine::load_scene(int build_index) {
  if (build_index < 0 || build_index >= scene_count_in_build()) {
    Log::error("cannot load scene number " + std::to_string(build_index) + ": the build list has " +
               std::to_string(scene_count_in_build()) + " scenes");
    return false;
  }
  // Inside a frame, or inside a handler called from outside one (a test pressing a button), the
  // load waits for the end of the (next) frame: it would free the running handler's object.
  if (in_frame_ || handler_depth() > 0)
    pending_load_ = build_index;
  else
    perform_scene_load(build_index);
  // True means the request was accepted, not that the scene is loaded. A later request overwrites
  // one still waiting.
  return true;
}

std::shared_ptr<AsyncLoad> Engine::load_scene_async(std::string_view name) {
  auto index = build_index_of(name);
  if (!index) {
    Log::error("cannot load scene '" + std::string(name) + "': it is not in the build list");
    return nullptr;
  }
  // Nothing loads in the background: the operation is a timer, and the whole scene is built at
  // once when it runs out.
  auto op = std::make_shared<AsyncLoad>(std::string(name), *index, async_load_seconds_);
  async_loads_.push_back(op);
  return op;
}

void Engine::finish_async_loads() {
  if (async_loads_.empty()) return;
  // A scene builder may request another async load, which changes the member list; the copy keeps
  // this loop valid.
  auto loads = async_loads_;
  for (auto& op : loads) {
    // Real time, so loading goes on at time scale 0. With a duration of 0.5, 0.1 s gives a
    // progress of 0.2.
    op->elapsed_ += unscaled_delta_;
    const double p = op->duration_ > 0 ? op->elapsed_ / op->duration_ : 1.0;
    op->progress_ = static_cast<float>(std::min(1.0, p));
    if (op->progress_ >= 1.0f) {
      std::erase(async_loads_, op);
      perform_scene_load(op->build_index_);
      // Set after the load, so whoever sees it done finds the new scene in place.
      op->done_ = true;
    }
  }
}

void Engine::perform_scene_load(int build_index) {
  ++scene_loads_;
  if (active_) {
    // Hooks of the dying scene may create objects in it; keep destroying until none is left.
    for (int pass = 0; pass < 4; ++pass) {
      auto roots = active_->roots();
      if (roots.empty()) break;
      for (auto* r : roots) destroy_now(*r);
    }
    // Frees the old scene's objects before the scene that owns them is replaced.
    release_dead();
  }
  const SceneEntry& entry = build_list_.at(build_index);
  active_ = std::make_unique<Scene>(*this, entry.name, build_index);
  // Holds hooks back while the builder runs, so no awake() sees a half-built scene. The depth must
  // drop again before the refresh calls, which do nothing while it is above 0.
  ++defer_depth_;
  Scene* scene = active_.get();
  if (!run_guarded(nullptr, "building scene " + entry.name, [&] { entry.builder(*scene); }))
    Log::error("scene '" + entry.name + "' was only partly built");
  --defer_depth_;
  for (auto* r : scene->roots()) refresh(*r);
  // The builder may have kept objects (moved to the persistent scene) or attached components to
  // kept ones while hooks were held back; refreshing runs exactly the hooks still owed.
  for (auto* r : persistent_->roots()) refresh(*r);
}

void Engine::keep_across_loads(GameObject& object) {
  GameObject& root = object.root();
  Scene& from = root.scene();
  if (&from == persistent_.get()) return;
  std::vector<GameObject*> tree;
  collect_subtree(root, tree);
  // Only ownership moves between the scenes; the objects keep their addresses, so pointers to them
  // stay valid.
  for (GameObject* o : tree) {
    auto it = std::find_if(from.objects_.begin(), from.objects_.end(),
                           [o](auto& p) { return p.get() == o; });
    if (it == from.objects_.end()) continue;
    persistent_->objects_.push_back(std::move(*it));
    from.objects_.erase(it);
    o->scene_ = persistent_.get();
  }
}

// ---- objects --------------------------------------------------------------------------------

void Engine::destroy(GameObject& object, double delay) {
  if (delay <= 0.0) {
    destroy_now(object);
    return;
  }
  auto token = object.life_token();
  GameObject* target = &object;
  // Scheduled without an owner, so cancelling the object's own delayed calls does not cancel its
  // destruction. The token tells the lambda whether the target still lives before it uses the
  // pointer.
  delayed_.add(
      nullptr, "destroy", delay,
      [this, token, target] {
        if (token->alive) destroy_now(*target);
      },
      frame_);
}

void Engine::destroy(Component& component, double delay) {
  if (delay <= 0.0) {
    destroy_component_now(component);
    return;
  }
  auto token = component.life_token();
  Component* target = &component;
  delayed_.add(
      nullptr, "destroy", delay,
      [this, token, target] {
        if (token->alive) destroy_component_now(*target);
      },
      frame_);
}

void Engine::destroy_now(GameObject& object) {
  // destroying_ stops a hook from destroying the same object again while this runs.
  if (!object.alive() || object.destroying_) return;
  std::vector<GameObject*> tree;
  collect_subtree(object, tree);
  // The whole tree is marked before any hook runs, so a hook that destroys a child has no effect.
  for (GameObject* o : tree) o->destroying_ = true;
  // The first pass runs every due on_disable while the whole tree is still alive; only the second
  // runs on_destroy and marks components dead.
  for (GameObject* o : tree) {
    routines_.stop_on_object(*o);
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->alive() && c->enable_called_) {
        c->enable_called_ = false;
        run_guarded(c, "on_disable", [c] { c->on_disable(); });
      }
    }
  }
  for (GameObject* o : tree) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (!c->alive()) continue;
      // An on_disable from the first pass may have started routines or delayed calls, so they are
      // dropped here.
      routines_.stop_owned_by(*c);
      delayed_.cancel_all(c);
      // A component that never awoke, for example on an object that was never active, gets no
      // on_destroy.
      if (c->awoken_ && !c->destroyed_) {
        c->destroyed_ = true;
        run_guarded(c, "on_destroy", [c] { c->on_destroy(); });
      }
      c->mark_dead();
    }
  }
  for (GameObject* o : tree) {
    delayed_.cancel_all(o);
    o->mark_dead();
  }
  // Only the top object is unlinked here, since its parent lives on. Links inside the dead tree
  // last until release_dead.
  if (object.parent_) {
    std::erase(object.parent_->children_, &object);
    object.parent_ = nullptr;
  }
  dead_pending_ = true;
}

// The flags are set before each hook, so a hook that destroys its own component again does not run
// any hook twice.
void Engine::destroy_component_now(Component& c) {
  if (!c.alive()) return;
  if (c.enable_called_) {
    c.enable_called_ = false;
    run_guarded(&c, "on_disable", [&c] { c.on_disable(); });
  }
  routines_.stop_owned_by(c);
  delayed_.cancel_all(&c);
  if (c.awoken_ && !c.destroyed_) {
    c.destroyed_ = true;
    run_guarded(&c, "on_destroy", [&c] { c.on_destroy(); });
  }
  c.mark_dead();
  dead_pending_ = true;
}

void Engine::release_dead() {
  if (!dead_pending_) return;
  // Cleared before the work, so anything destroyed from here on asks for another release.
  dead_pending_ = false;
  // Drop every pointer to dead memory before freeing it.
  if (std::erase_if(components_, [](Component* c) { return !c->alive(); }) > 0)
    components_version_ = next_components_version();
  for (Scene* s : {persistent_.get(), active_.get()}) {
    if (!s) continue;
    for (auto& o : s->objects_) {
      if (!o->alive()) {
        // Links between dead objects are cut before the erase below frees them one by one.
        o->children_.clear();
        o->parent_ = nullptr;
      } else {
        std::erase_if(o->components_, [](auto& c) { return !c->alive(); });
      }
    }
    std::erase_if(s->objects_, [](auto& o) { return !o->alive(); });
  }
}

GameObject* Engine::find_with_tag(std::string_view tag) const {
  // The active scene is searched first, so its objects win over kept ones with the same tag.
  for (Scene* s : {active_.get(), persistent_.get()}) {
    if (!s) continue;
    for (auto& o : s->objects_)
      if (o->alive() && o->tag() == tag && o->active_in_hierarchy()) return o.get();
  }
  return nullptr;
}

std::vector<GameObject*> Engine::find_all_with_tag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (Scene* s : {active_.get(), persistent_.get()}) {
    if (!s) continue;
    for (auto& o : s->objects_)
      if (o->alive() && o->tag() == tag && o->active_in_hierarchy()) out.push_back(o.get());
  }
  return out;
}

GameObject* Engine::find(std::string_view name) const {
  for (Scene* s : {active_.get(), persistent_.get()}) {
    if (!s) continue;
    for (auto& o : s->objects_)
      if (o->alive() && o->name() == name && o->active_in_hierarchy()) return o.get();
  }
  return nullptr;
}

void Engine::send_trigger_enter(GameObject& target, Component& other) {
  if (!target.alive()) return;
  // The size is read on each turn because a handler may attach components to the target.
  for (std::size_t i = 0; i < target.components_.size(); ++i) {
    Component* c = target.components_[i].get();
    if (c->alive() && c->enable_called_)
      run_guarded(c, "on_trigger_enter", [c, &other] { c->on_trigger_enter(other); });
  }
}

// ---- lifecycle ------------------------------------------------------------------------------

void Engine::on_component_attached(Component& c) {
  components_.push_back(&c);
  components_version_ = next_components_version();
  // While a scene is being built the component is only listed; the refresh after the build runs
  // its hooks.
  if (hooks_deferred()) return;
  refresh_component(c, c.game_object().active_in_hierarchy());
}

void Engine::refresh(GameObject& object) {
  if (hooks_deferred() || !object.alive()) return;
  if (!object.active_in_hierarchy()) routines_.stop_on_object(object);
  // The object's state is read again for each component, since a hook of an earlier one may have
  // switched it off.
  for (std::size_t i = 0; i < object.components_.size(); ++i)
    refresh_component(*object.components_[i], object.active_in_hierarchy());
  // A copy, because hooks may add or move children during the walk.
  auto kids = object.children_;
  for (auto* k : kids)
    if (k->alive()) refresh(*k);
}

void Engine::refresh_component(Component& c, bool live) {
  if (!c.alive()) return;
  if (live) {
    // awake() runs once and does not depend on enabled_: a disabled component on an active object
    // still awakes.
    if (!c.awoken_) {
      c.awoken_ = true;
      run_guarded(&c, "awake", [&c] { c.awake(); });
    }
    // awake() may have destroyed or disabled the component or switched off its object, so
    // everything is checked again.
    if (c.alive() && c.enabled_ && !c.enable_called_ && c.game_object().active_in_hierarchy()) {
      c.enable_called_ = true;
      run_guarded(&c, "on_enable", [&c] { c.on_enable(); });
      if (c.alive() && !c.started_ && !c.start_queued_) {
        c.start_queued_ = true;
        start_queue_.emplace_back(&c, c.life_token());
      }
    }
  } else if (c.enable_called_) {
    c.enable_called_ = false;
    run_guarded(&c, "on_disable", [&c] { c.on_disable(); });
  }
}

void Engine::component_enabled_changed(Component& c) {
  // On an inactive object the new flag is only stored; refresh_component reads it when the object
  // becomes active.
  if (hooks_deferred() || !c.game_object().active_in_hierarchy()) return;
  if (c.enabled_) {
    refresh_component(c, true);
  } else if (c.enable_called_) {
    c.enable_called_ = false;
    run_guarded(&c, "on_disable", [&c] { c.on_disable(); });
  }
}

}  // namespace engine
