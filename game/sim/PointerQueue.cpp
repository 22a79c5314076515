/*
 * Replays presses and releases as mouse events, in order, from an input hook that lives as long as
 * the queue.
 */
#include "game/sim/PointerQueue.h"

namespace game {

PointerQueue::PointerQueue(engine::Engine& engine, engine::UiSystem& ui)
    : engine_(engine), ui_(ui) {
  hook_ = engine_.add_hook(engine::Engine::Phase::Input, [this](double) {
    // Emptied before delivery, so anything a handler queues waits for the next frame.
    auto actions = std::move(queue_);
    queue_.clear();
    for (const Action& a : actions) {
      if (a.down)
        ui_.pointer_down(engine::UiSystem::kMousePointer, a.at);
      else
        ui_.pointer_up(engine::UiSystem::kMousePointer, a.at);
    }
  });
}

PointerQueue::~PointerQueue() {
  engine_.remove_hook(hook_);
}

}  // namespace game
