/*
 * Checks when coroutine routines and delayed calls resume, and what ends them. Stepper's routines
 * log a label with the current frame number, so a test starts one, steps the engine and compares
 * frames. Routines belong to the behaviour that started them: they stop when its object is
 * deactivated, while delayed calls go on until the owner is destroyed. Both measure scaled game
 * time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MissingReference.h"
#include "engine/core/Time.h"

using engine::Engine;
using engine::Routine;
using engine::Scene;

namespace {

constexpr double kDt = 0.01;

// Writes "<label>@<frame>" at each step of its routines, so timings can be read off as frames.
struct Stepper : engine::Behaviour {
  std::vector<std::string> log;
  void mark(const std::string& what) {
    // The frame count is 0 until the first step, so "@0" marks work done inside start_routine
    // itself, before the routine's first wait.
    log.push_back(what + "@" + std::to_string(engine::Time::frame_count()));
  }

  Routine waits() {
    mark("begin");
    co_await engine::wait_seconds(0.05);
    mark("a");
    co_await engine::wait_seconds(0.07);
    mark("b");
  }
  Routine frames() {
    mark("f0");
    co_await engine::next_frame();
    mark("f1");
    co_await engine::end_of_frame();
    mark("eof");
    co_await engine::wait_physics_step();
    mark("phys");
  }
  Routine child() {
    mark("child");
    co_await engine::wait_seconds(0.02);
    mark("child-end");
  }
  Routine parent() {
    mark("parent");
    // The child runs up to its own first wait at once, and the parent goes on in the same frame in
    // which the child ends: "child-end@2" is followed by "parent-after@2".
    co_await child();
    mark("parent-after");
  }
  Routine forever() {
    for (;;) {
      mark("tick");
      co_await engine::next_frame();
    }
  }
};

struct RoutineTest : ::testing::Test {
  Engine engine;
  Stepper* s = nullptr;
  void SetUp() override {
    engine.add_scene("A", [](Scene& sc) { sc.create("o").add_component<Stepper>(); });
    engine.load_scene("A");
    // A raw pointer into the scene, valid while the Stepper's object exists; a test that destroys
    // the object must not use `s` once its memory is freed.
    s = engine.find_object_of_type<Stepper>().get();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(kDt);
  }
};

struct ScaleCase {
  double scale;
  std::vector<std::string> expected;
};

TEST(RoutineTiming, WaitsCountScaledGameTime) {
  // 0.05 s then 0.07 s at 0.01 s a frame: frames 5 and 12 at scale 1, twice as many at 0.5.
  for (const ScaleCase& c :
       {ScaleCase{1.0, {"begin@0", "a@5", "b@12"}}, ScaleCase{0.5, {"begin@0", "a@10", "b@24"}}}) {
    Engine e;
    e.set_time_scale(c.scale);
    e.add_scene("A", [](Scene& sc) { sc.create("o").add_component<Stepper>(); });
    e.load_scene("A");
    auto* st = e.find_object_of_type<Stepper>().get();
    st->start_routine(st->waits());
    for (int i = 0; i < 30; ++i) e.step(kDt);
    EXPECT_EQ(st->log, c.expected) << "time scale " << c.scale;
  }
}

TEST_F(RoutineTest, WaitsAfterALongFrameCatchUpButAWaitOfZeroStillLastsAFrame) {
  // The Stepper comes in as a parameter because a coroutine copies its parameters into its own
  // frame, whereas lambda captures stay in the lambda object.
  auto steps = [](Stepper* st) -> Routine {
    for (int i = 0; i < 4; ++i) {
      co_await engine::wait_seconds(0.07);
      st->mark("s" + std::to_string(i));
    }
    co_await engine::wait_seconds(0);
    st->mark("zero");
  };
  s->start_routine(steps(s));
  int calls = 0;
  std::function<void()> again = [&] {
    // The call schedules itself again from within the call and stops after the third. `again` is
    // captured by reference, so it has to live until the last call has run.
    if (++calls < 3) s->invoke("again", 0.07, again);
  };
  s->invoke("again", 0.07, again);
  // Each new wait counts from the moment the previous one fell due, not from the end of the frame,
  // so three waits finish in one frame of 0.25 s. The fourth is due at 0.28 s, reached in frame 2,
  // and the zero wait after it still holds until frame 3.
  engine.step(0.25);  // 0.07, 0.14 and 0.21 s fell due in this frame
  EXPECT_EQ(s->log, (std::vector<std::string>{"s0@1", "s1@1", "s2@1"}));
  EXPECT_EQ(calls, 3);
  engine.step(0.03);  // 0.28 s
  engine.step(0.01);
  EXPECT_EQ(s->log, (std::vector<std::string>{"s0@1", "s1@1", "s2@1", "s3@2", "zero@3"}));
}

TEST_F(RoutineTest, TimeScaleZeroHaltsRoutinesAndDelayedCallsButNotFrames) {
  int calls = 0;
  s->start_routine(s->waits());
  s->invoke("count", 0.03, [&] { ++calls; });
  frames(2);
  engine.set_time_scale(0);
  frames(100);
  EXPECT_EQ(s->log, (std::vector<std::string>{"begin@0"}));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(engine.delta(), 0.0);
  engine.set_time_scale(1);
  frames(1);
  EXPECT_EQ(calls, 1) << "0.02 s had passed before the freeze, 0.01 s after";
  frames(2);
  // The 0.05 s wait needs five unfrozen frames, two before the freeze and three after. Frames are
  // still counted while time stands still: 2 + 100 + 3 = 105.
  EXPECT_EQ(s->log, (std::vector<std::string>{"begin@0", "a@105"}));
}

TEST_F(RoutineTest, FramePointsResumeWhereTheFrameOrderPutsThem) {
  s->start_routine(s->frames());
  frames(3);
  // next frame in frame 1; end of that same frame; the physics step of frame 2 (0.01 s frames,
  // the first 1/60 s step happens in frame 2).
  EXPECT_EQ(s->log, (std::vector<std::string>{"f0@0", "f1@1", "eof@1", "phys@2"}));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineAndStoppingByHandle) {
  s->start_routine(s->parent());
  frames(3);
  EXPECT_EQ(s->log,
            (std::vector<std::string>{"parent@0", "child@0", "child-end@2", "parent-after@2"}));

  s->log.clear();
  auto h = s->start_routine(s->forever());
  frames(2);
  EXPECT_TRUE(h.running());
  h.stop();
  EXPECT_FALSE(h.running());
  EXPECT_TRUE(h.is_set()) << "a handle keeps referring to its routine after it ended";
  frames(3);
  // One tick inside start_routine and one in each of the two frames; the three frames after stop()
  // add none.
  EXPECT_EQ(s->log.size(), 3u);
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsItsRoutinesButDisablingDoesNot) {
  auto h = s->start_routine(s->forever());
  s->set_enabled(false);
  frames(1);
  EXPECT_TRUE(h.running());
  s->game_object().set_active(false);
  EXPECT_FALSE(h.running());
  s->game_object().set_active(true);
  frames(3);
  // Reactivating the object does not bring the routine back. The two ticks are the one at the
  // start and the one made while the behaviour was merely disabled.
  EXPECT_EQ(s->log.size(), 2u) << "ticks of frames 0 and 1 only";

  engine::LogCapture logs;
  auto refused = s->start_routine([]() -> Routine { co_return; }());
  // The routine returns without waiting, so it has already ended here. The check accepts either an
  // unset handle or a set one that no longer runs.
  EXPECT_FALSE(refused.is_set() && refused.running());
  s->game_object().set_active(false);
  // Starting a routine on an inactive object gives an unset handle and a log line instead of a
  // routine that waits for activation.
  EXPECT_FALSE(s->start_routine(s->forever()).is_set());
  EXPECT_TRUE(logs.contains("not active"));
}

TEST_F(RoutineTest, DelayedCallsByNameWithCancel) {
  std::vector<std::string> order;
  s->invoke("A", 0.03, [&] { order.push_back("A"); });
  s->invoke("B", 0.02, [&] { order.push_back("B"); });
  // Due at the same moment as B, so its absence from the results comes from the cancel alone. B
  // runs before A, though asked for later, because calls run by due time.
  s->invoke("C", 0.02, [&] { order.push_back("C"); });
  EXPECT_TRUE(s->is_invoking("C"));
  s->cancel_invoke("C");
  EXPECT_FALSE(s->is_invoking("C"));
  frames(1);
  EXPECT_TRUE(order.empty());
  frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"B"}));
  frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"B", "A"}));

  // Calls go on while the owner is inactive; they end with the owner.
  s->invoke("D", 0.01, [&] { order.push_back("D"); });
  s->game_object().set_active(false);
  frames(1);
  EXPECT_EQ(order.back(), "D");
  // Accepted although the object is inactive, but then dropped with its owner, so "D" stays the
  // last entry.
  s->invoke("E", 0.01, [&] { order.push_back("E"); });
  engine.destroy(s->game_object());
  frames(2);
  EXPECT_EQ(order.back(), "D");
}

TEST_F(RoutineTest, InvokeByNameCallsTheBoundOperation) {
  struct Op : engine::Behaviour {
    int hits = 0;
    Op() { bind_operation("Hit", &Op::Hit); }
    void Hit() { ++hits; }
  };
  auto& op = s->game_object().add_component<Op>();
  op.invoke("Hit", 0.02);
  frames(2);
  EXPECT_EQ(op.hits, 1);
  engine::LogCapture logs;
  op.invoke("Missing", 0.01);
  // No frame has been stepped, so an unknown name is reported by invoke itself, not when the delay
  // runs out.
  EXPECT_TRUE(logs.contains("no operation 'Missing'"));
}

TEST_F(RoutineTest, ErrorInARoutineEndsOnlyThatRoutine) {
  engine::LogCapture logs;
  auto failing = [](Stepper* st) -> Routine {
    st->mark("x");
    co_await engine::next_frame();
    // Thrown on resuming in frame 1, after start_routine has returned, so it is the engine's
    // stepping that has to catch it, log it once and go on with the other routine.
    throw engine::MissingReference("Stepper", "target", false);
  };
  auto bad = s->start_routine(failing(s));
  auto good = s->start_routine(s->forever());
  frames(3);
  EXPECT_FALSE(bad.running());
  EXPECT_TRUE(good.running());
  EXPECT_EQ(logs.count("Stepper.target is not set"), 1);
}

}  // namespace
