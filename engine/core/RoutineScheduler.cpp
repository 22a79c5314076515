#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"

namespace engine {

namespace {
// Waits are compared against zero with this much slack, so sums of float frame steps that
// should land exactly on a deadline (0.05 s as five 0.01 s frames) do.
constexpr double kTimeEpsilon = 1e-6;
// Resumes of one routine in one frame point, when each of its waits is due at once after a
// long frame: bounds a loop of waits far shorter than a frame.
constexpr int kMaxCatchUp = 1000;

RoutineRecord& record_of(Routine::Handle h) {
  return *h.promise().record;
}

void begin_wait(Routine::Handle h, RoutineWait wait) {
  RoutineRecord& rec = record_of(h);
  wait.since_frame = rec.scheduler->frame();
  rec.wait = std::move(wait);
}
}  // namespace

bool RoutineHandle::running() const {
  return rec_ && !rec_->done && !rec_->stopped;
}

void RoutineHandle::stop() const {
  if (rec_ && rec_->scheduler) rec_->scheduler->stop(rec_);
}

bool Routine::await_suspend(Handle parent) {
  RoutineRecord& prec = record_of(parent);
  auto child = prec.scheduler->start_child(prec, std::move(*this));
  if (prec.stopped) return true;  // stopped meanwhile: suspend so the scheduler can discard it
  if (!child) return false;       // the child ended in its first step: go on at once
  RoutineWait w;
  w.kind = RoutineWait::Kind::Routine;
  w.awaited = child;
  begin_wait(parent, std::move(w));
  return true;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Seconds;
  w.seconds = seconds;
  // Due from the time this step runs at, so the overshoot of the previous wait is not lost.
  w.due = record_of(h).at + std::max(seconds, 0.0);
  begin_wait(h, std::move(w));
}
void WaitNextFrame::await_suspend(Routine::Handle h) const {
  begin_wait(h, {RoutineWait::Kind::NextFrame});
}
void WaitEndOfFrame::await_suspend(Routine::Handle h) const {
  begin_wait(h, {RoutineWait::Kind::EndOfFrame});
}
void WaitPhysicsStep::await_suspend(Routine::Handle h) const {
  RoutineRecord& rec = record_of(h);
  rec.wait = {RoutineWait::Kind::PhysicsStep};
  // Counted in physics steps: the wait ends after the next step that begins after this point.
  rec.wait.since_frame = rec.scheduler->physics_steps();
}
void WaitUntil::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Until;
  w.condition = condition;
  begin_wait(h, std::move(w));
}
void WaitRoutine::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Routine;
  w.awaited = handle.record();
  begin_wait(h, std::move(w));
}

RoutineScheduler::~RoutineScheduler() {
  stop_all();
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
  if (!routine.valid()) return {};
  auto rec = std::make_shared<RoutineRecord>();
  rec->handle = routine.release();
  rec->handle.promise().record = rec.get();
  rec->scheduler = this;
  rec->owner = &owner;
  rec->owner_token = owner.life_token();
  records_.push_back(rec);
  resume(rec, clock_.base());
  return RoutineHandle(rec);
}

std::shared_ptr<RoutineRecord> RoutineScheduler::start_child(RoutineRecord& parent, Routine child) {
  if (!child.valid()) return nullptr;
  auto rec = std::make_shared<RoutineRecord>();
  rec->handle = child.release();
  rec->handle.promise().record = rec.get();
  rec->scheduler = this;
  rec->owner = parent.owner;
  rec->owner_token = parent.owner_token;
  rec->at = parent.at;
  for (auto& r : records_)
    if (r.get() == &parent) rec->parent = r;
  records_.push_back(rec);
  // The child's first step runs inside the parent's step; the parent is still "running".
  rec->running = true;
  rec->handle.resume();
  rec->running = false;
  if (rec->handle.done()) {
    auto err = rec->handle.promise().error;
    rec->done = true;
    destroy_frame(*rec);
    if (err) report_handler_error(rec->owner_token->alive ? rec->owner : nullptr, "routine", err);
    return nullptr;
  }
  if (rec->stopped) {
    destroy_frame(*rec);
    return nullptr;
  }
  return rec;
}

void RoutineScheduler::resume(const std::shared_ptr<RoutineRecord>& rec, double at) {
  if (rec->done || rec->stopped || !rec->handle) return;
  rec->wait = {};
  rec->at = at;
  rec->running = true;
  ScheduledAt scope(clock_, at);
  rec->handle.resume();
  rec->running = false;
  after_resume(rec);
}

void RoutineScheduler::after_resume(const std::shared_ptr<RoutineRecord>& rec) {
  if (rec->stopped) {
    destroy_frame(*rec);
    return;
  }
  if (rec->handle && rec->handle.done()) finish(rec);
}

void RoutineScheduler::finish(const std::shared_ptr<RoutineRecord>& rec) {
  auto err = rec->handle.promise().error;
  rec->done = true;
  destroy_frame(*rec);
  if (err) report_handler_error(rec->owner_token->alive ? rec->owner : nullptr, "routine", err);
  // A routine awaiting this one goes on in the same frame point.
  std::vector<std::shared_ptr<RoutineRecord>> waiters;
  for (auto& r : records_)
    if (!r->done && !r->stopped && r->wait.kind == RoutineWait::Kind::Routine &&
        r->wait.awaited == rec)
      waiters.push_back(r);
  for (auto& w : waiters) resume(w, rec->at);
}

void RoutineScheduler::destroy_frame(RoutineRecord& rec) {
  if (rec.handle && !rec.running) {
    rec.handle.destroy();
    rec.handle = {};
  }
}

void RoutineScheduler::stop(const std::shared_ptr<RoutineRecord>& rec) {
  if (!rec || rec->done || rec->stopped) return;
  rec->stopped = true;
  rec->wait.awaited.reset();
  // Children started by awaiting are part of this routine.
  for (auto& r : records_)
    if (!r->stopped && !r->done && r->parent.lock() == rec) stop(r);
  destroy_frame(*rec);  // a running routine is destroyed once it suspends
}

void RoutineScheduler::stop_owned_by(const Component& owner) {
  auto snapshot = records_;
  for (auto& r : snapshot)
    if (r->owner == &owner) stop(r);
}

void RoutineScheduler::stop_on_object(const GameObject& object) {
  auto snapshot = records_;
  for (auto& r : snapshot)
    if (r->owner_token->alive && &r->owner->game_object() == &object) stop(r);
}

void RoutineScheduler::stop_all() {
  auto snapshot = records_;
  for (auto& r : snapshot) stop(r);
  compact();
}

void RoutineScheduler::tick_frame() {
  const double now = clock_.now;
  auto snapshot = records_;
  for (auto& r : snapshot) {
    for (int resumes = 0; resumes < kMaxCatchUp; ++resumes) {
      if (r->done || r->stopped || r->running) break;
      RoutineWait& w = r->wait;
      if (w.kind == RoutineWait::Kind::Seconds) {
        // A wait of 0 lasts one frame; a longer one ends in the first frame at or after its
        // due time, which after a long frame may be the one in which it began.
        if (w.seconds <= kTimeEpsilon && w.since_frame >= frame_) break;
        if (now + kTimeEpsilon < w.due) break;
        resume(r, w.due);
        continue;
      }
      if (w.since_frame >= frame_) break;
      if (w.kind == RoutineWait::Kind::NextFrame) {
        resume(r, now);
      } else if (w.kind == RoutineWait::Kind::Until) {
        bool ready = false;
        if (run_guarded(r->owner_token->alive ? r->owner : nullptr, "routine condition",
                        [&] { ready = w.condition(); }))
          if (ready) resume(r, now);
      }
      break;
    }
  }
  compact();
}

void RoutineScheduler::tick_end_of_frame() {
  auto snapshot = records_;
  for (auto& r : snapshot)
    if (!r->done && !r->stopped && r->wait.kind == RoutineWait::Kind::EndOfFrame &&
        r->wait.since_frame <= frame_)
      resume(r, clock_.now);
  compact();
}

void RoutineScheduler::tick_physics_step(double step_time) {
  auto snapshot = records_;
  for (auto& r : snapshot)
    if (!r->done && !r->stopped && r->wait.kind == RoutineWait::Kind::PhysicsStep &&
        r->wait.since_frame < physics_steps_)
      resume(r, step_time);
  compact();
}

std::size_t RoutineScheduler::active_count() const {
  return static_cast<std::size_t>(std::count_if(records_.begin(), records_.end(),
                                                [](auto& r) { return !r->done && !r->stopped; }));
}

void RoutineScheduler::compact() {
  std::erase_if(records_, [](auto& r) { return (r->done || r->stopped) && !r->running; });
}

}  // namespace engine
