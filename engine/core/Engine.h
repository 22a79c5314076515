#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncLoad.h"
#include "engine/core/Behaviour.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"

namespace engine {

// The frame loop and the object world. Driven from outside: one step() per frame, nothing
// blocks and nothing runs on another thread, so a test, the headless sim, a desktop window and
// the browser's animation frame can all drive it. One engine is current at a time.
class Engine {
 public:
  using SceneBuilder = std::function<void(Scene&)>;
  using HookId = std::uint64_t;
  // Points of the frame where platform subsystems (input, physics, animation, drawing, audio,
  // saving) plug in; see docs/engine.md for the whole order.
  enum class Phase { Input, FixedStep, Animation, Render, EndOfFrame };

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static Engine* current_or_null();

  // ---- the frame --------------------------------------------------------------------------
  // Runs one frame that took `dt` real seconds (clamped to max_delta()).
  void step(double dt);
  bool in_frame() const { return in_frame_; }
  std::uint64_t frame_count() const { return frame_; }
  double delta() const { return delta_; }
  double unscaled_delta() const { return unscaled_delta_; }
  double time() const { return time_; }
  double unscaled_time() const { return unscaled_time_; }
  double time_scale() const { return time_scale_; }
  void set_time_scale(double scale) { time_scale_ = scale < 0 ? 0 : scale; }
  double fixed_delta() const { return fixed_delta_; }
  double max_delta() const { return max_delta_; }
  void set_max_delta(double seconds) { max_delta_ = seconds; }

  HookId add_hook(Phase phase, std::function<void(double dt)> fn, int order = 0);
  void remove_hook(HookId id);

  // ---- scenes -----------------------------------------------------------------------------
  // Appends a scene to the build list; its builder creates the objects each time it loads.
  void add_scene(std::string name, SceneBuilder builder);
  int scene_count_in_build() const { return static_cast<int>(build_list_.size()); }
  std::optional<int> build_index_of(std::string_view name) const;
  const std::string& scene_name_at(int index) const { return build_list_.at(index).name; }
  // Asked for during a frame, or from a handler: happens at the end of the (next) frame;
  // otherwise at once.
  // An unknown scene logs an error and changes nothing (returns false).
  bool load_scene(std::string_view name);
  bool load_scene(int build_index);
  // Returns null (logged) for an unknown scene.
  std::shared_ptr<AsyncLoad> load_scene_async(std::string_view name);
  void set_async_load_seconds(double seconds) { async_load_seconds_ = seconds; }

  Scene* active_scene() const { return active_.get(); }
  Scene& persistent_scene() { return *persistent_; }
  // Moves the object's root (with its whole tree) into the persistent scene.
  void keep_across_loads(GameObject& object);
  std::uint64_t scene_loads() const { return scene_loads_; }

  // ---- objects ----------------------------------------------------------------------------
  // With no delay: the hooks run and handles read absent at once; memory is released at the end
  // of the frame. With a delay: after that many seconds of scaled game time.
  void destroy(GameObject& object, double delay = 0.0);
  void destroy(Component& component, double delay = 0.0);

  // The first component of type T (creation order) on an object active in the hierarchy.
  template <class T>
  Ref<T> find_object_of_type(bool include_inactive = false) const {
    const TypeList& l = type_list<T>();
    for (std::size_t i = 0; i < l.components.size(); ++i) {
      const Component* c = l.components[i];
      if (c->alive() && (include_inactive || c->game_object().active_in_hierarchy()))
        return Ref<T>(static_cast<T*>(l.cast[i]));
    }
    return {};
  }
  template <class T>
  std::vector<T*> find_objects_of_type(bool include_inactive = false) const {
    const TypeList& l = type_list<T>();
    std::vector<T*> out;
    for (std::size_t i = 0; i < l.components.size(); ++i) {
      const Component* c = l.components[i];
      if (c->alive() && (include_inactive || c->game_object().active_in_hierarchy()))
        out.push_back(static_cast<T*>(l.cast[i]));
    }
    return out;
  }
  // Changes whenever a component is attached or dead ones are released, and differs between
  // engines: what a lookup found among the components (which exist, in which order) holds until
  // it changes.
  std::uint64_t components_version() const { return components_version_; }
  // Active objects only.
  GameObject* find_with_tag(std::string_view tag) const;
  std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
  GameObject* find(std::string_view name) const;

  // Calls of bound operations (buttons, animation events, invoke by name) so far, by
  // "Class.Operation": tools count what a player set off.
  std::uint64_t operation_calls(std::string_view class_and_operation) const;
  void count_operation_call(const std::string& class_and_operation) {
    ++operation_calls_[class_and_operation];
  }

  RoutineScheduler& routines() { return routines_; }
  DelayedCalls& delayed_calls() { return delayed_; }

  // Delivers a trigger contact that began to the enabled behaviours of `target`'s object.
  void send_trigger_enter(GameObject& target, Component& other);

  // ---- used by GameObject and Component ---------------------------------------------------
  void on_component_attached(Component& c);
  void refresh(GameObject& object);
  void component_enabled_changed(Component& c);

 private:
  struct Hook {
    HookId id;
    Phase phase;
    int order;
    std::function<void(double)> fn;
  };
  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };

  void run_hooks(Phase phase, double dt);
  void run_fixed_steps();
  void run_starts();
  void perform_scene_load(int build_index);
  void finish_async_loads();
  void destroy_now(GameObject& object);
  void destroy_component_now(Component& c);
  void release_dead();
  void refresh_component(Component& c, bool live);
  bool hooks_deferred() const { return defer_depth_ > 0; }

  // The components of one type in creation order, with each already cast to that type, so a
  // lookup by type walks only its own kind (a town holds thousands of components).
  struct TypeList {
    std::uint64_t version = 0;
    std::vector<Component*> components;
    std::vector<void*> cast;  // the same components as T*
  };
  static std::size_t next_type_slot();
  template <class T>
  static std::size_t type_slot() {
    static const std::size_t slot = next_type_slot();
    return slot;
  }
  template <class T>
  const TypeList& type_list() const {
    const std::size_t slot = type_slot<T>();
    if (slot >= type_lists_.size()) type_lists_.resize(slot + 1);
    TypeList& l = type_lists_[slot];
    if (l.version != components_version_) {
      l.components.clear();
      l.cast.clear();
      for (Component* c : components_)
        if (c->alive())
          if (T* t = dynamic_cast<T*>(c)) {
            l.components.push_back(c);
            l.cast.push_back(t);
          }
      l.version = components_version_;
    }
    return l;
  }

  static Engine* current_;

  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::vector<SceneEntry> build_list_;
  std::optional<int> pending_load_;
  std::vector<std::shared_ptr<AsyncLoad>> async_loads_;
  double async_load_seconds_ = 0.5;
  std::uint64_t scene_loads_ = 0;

  std::vector<Component*> components_;        // every attached component, in creation order
  std::uint64_t components_version_ = 0;      // never 0 once constructed
  mutable std::vector<TypeList> type_lists_;  // by type_slot<T>()
  std::vector<std::pair<Component*, std::shared_ptr<LifeToken>>> start_queue_;
  bool dead_pending_ = false;

  std::vector<Hook> hooks_;
  HookId next_hook_ = 0;
  std::map<std::string, std::uint64_t, std::less<>> operation_calls_;
  ScheduleClock clock_;
  RoutineScheduler routines_{clock_};
  DelayedCalls delayed_{clock_};

  bool in_frame_ = false;
  int defer_depth_ = 0;
  std::uint64_t frame_ = 0;
  double delta_ = 0.0;
  double unscaled_delta_ = 0.0;
  double time_ = 0.0;
  double unscaled_time_ = 0.0;
  double time_scale_ = 1.0;
  double fixed_delta_ = 1.0 / 60.0;
  double fixed_accumulator_ = 0.0;
  double max_delta_ = 0.25;  // seconds; a stalled frame (tab in background) is not replayed
  int max_fixed_steps_ = 8;  // per frame, so a slow machine cannot spiral
};

}  // namespace engine
