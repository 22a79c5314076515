#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/ui/UiSystem.h"

namespace game {

// Presses and releases the tools ask for, delivered to the UI in the next frame's input phase,
// where a window's pointer events arrive, so a button's handler runs inside a frame exactly as
// when a player presses it (a scene load it asks for happens at that frame's end).
class PointerQueue {
 public:
  PointerQueue(engine::Engine& engine, engine::UiSystem& ui);
  ~PointerQueue();
  PointerQueue(const PointerQueue&) = delete;
  PointerQueue& operator=(const PointerQueue&) = delete;

  void down(const engine::Vec2& screen_pos) { queue_.push_back({true, screen_pos}); }
  void up(const engine::Vec2& screen_pos) { queue_.push_back({false, screen_pos}); }
  bool empty() const { return queue_.empty(); }
  engine::UiSystem& ui() { return ui_; }

 private:
  struct Action {
    bool down;
    engine::Vec2 at;
  };
  engine::Engine& engine_;
  engine::UiSystem& ui_;
  engine::Engine::HookId hook_;
  std::vector<Action> queue_;
};

}  // namespace game
