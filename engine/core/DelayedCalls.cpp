/*
 * Keeps a list of named one-shot calls and runs those that are due once per frame. Cancelling only
 * marks an entry; tick skips marked entries and erases them after each pass, so handlers may add
 * or cancel calls while it runs.
 */
#include "engine/core/DelayedCalls.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/core/Object.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;  // seconds; see RoutineScheduler
constexpr int kMaxPasses = 1000;       // bounds catching up on calls far shorter than a frame
}  // namespace

void DelayedCalls::add(const Object* owner, std::string name, double delay_seconds,
                       std::function<void()> fn, std::uint64_t frame) {
  auto c = std::make_shared<Call>();
  c->owner = owner;
  c->owner_token = owner ? owner->life_token() : nullptr;
  c->name = std::move(name);
  // A negative delay counts as 0.
  c->due = clock_.base() + std::max(delay_seconds, 0.0);
  c->zero = delay_seconds <= kTimeEpsilon;
  c->since_frame = frame;
  c->fn = std::move(fn);
  calls_.push_back(std::move(c));
}

void DelayedCalls::cancel(const Object* owner, std::string_view name) {
  for (auto& c : calls_)
    if (c->owner == owner && c->name == name) c->cancelled = true;
}

void DelayedCalls::cancel_all(const Object* owner) {
  for (auto& c : calls_)
    if (c->owner == owner) c->cancelled = true;
}

bool DelayedCalls::pending(const Object* owner, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](auto& c) {
    // A call already running is marked cancelled, so it does not count as pending.
    return !c->cancelled && c->owner == owner && c->name == name &&
           (!c->owner_token || c->owner_token->alive);
  });
}

void DelayedCalls::tick(std::uint64_t frame) {
  const double now = clock_.now;
  // With a frame of 0.05 s, a call that reschedules itself every 0.01 s runs about five times,
  // once per pass, because each new due time counts from the last one.
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    bool ran = false;
    auto snapshot = calls_;
    for (auto& c : snapshot) {
      // A zero-delay call added in frame 5 waits for frame 6, so one that reschedules itself
      // cannot loop within a tick.
      if (c->cancelled || (c->zero && c->since_frame >= frame)) continue;
      if (c->owner_token && !c->owner_token->alive) {
        c->cancelled = true;
        continue;
      }
      if (now + kTimeEpsilon < c->due) continue;
      c->cancelled = true;  // runs once, even if it schedules itself again
      ran = true;
      ScheduledAt scope(clock_, c->due);
      run_guarded(c->owner, c->name, c->fn);
    }
    std::erase_if(calls_, [](auto& c) { return c->cancelled; });
    if (!ran) break;
  }
}

}  // namespace engine
