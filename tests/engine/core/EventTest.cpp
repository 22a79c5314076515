/*
 * Checks how an Event<std::string> treats its handler list while raises, removals and destruction
 * act on it. Listeners are components in a loaded scene; their handlers append labelled strings to
 * the fixture's `out`, so its contents show which handlers ran and in what order. The tests cover
 * matching a removal by object and method together, changes made from inside a raise, and a
 * handler that throws or whose owner is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"

using engine::Engine;
using engine::Event;
using engine::Scene;

namespace {

struct Listener : engine::Behaviour {
  std::vector<std::string>* out = nullptr;
  std::string label;
  // Points at the fixture's event, so that a handler can change the list while that same event is
  // being raised.
  Event<std::string>* ev = nullptr;
  Listener* victim = nullptr;  // removed from the event by this listener's handler

  void On(std::string s) {
    out->push_back(label + ":" + s);
    if (victim) ev->remove(victim, &Listener::On);
  }
  void Other(std::string s) { out->push_back(label + "/other:" + s); }
};

struct EventTest : ::testing::Test {
  Engine engine;
  // Destroyed before `engine`, as is `ev`, since members go in reverse order. The listeners still
  // hold raw pointers to both at that time, so a teardown hook added to Listener must not use
  // them.
  std::vector<std::string> out;
  Event<std::string> ev;
  Listener& make(const std::string& label) {
    auto& l = engine.active_scene()->create(label).add_component<Listener>();
    l.out = &out;
    l.label = label;
    l.ev = &ev;
    return l;
  }
  // make() creates its objects in the active scene, so a scene has to be loaded before a test body
  // runs.
  void SetUp() override {
    engine.add_scene("A", [](Scene&) {});
    engine.load_scene("A");
  }
};

TEST_F(EventTest, RaisesInOrderAndRemovesByObjectAndMethod) {
  ev.raise("nobody");  // no handlers: nothing happens
  auto& a = make("a");
  auto& b = make("b");
  ev.add(&a, &Listener::On);
  ev.add(&b, &Listener::On);
  ev.add(&a, &Listener::Other);
  ev.raise("1");
  ev.remove(&a, &Listener::On);  // the same object with another method stays
  ev.raise("2");
  EXPECT_EQ(out, (std::vector<std::string>{"a:1", "b:1", "a/other:1", "b:2", "a/other:2"}));
  ev.remove(&b, &Listener::Other);  // not on the list: nothing changes
  EXPECT_EQ(ev.handler_count(), 2u);
}

TEST_F(EventTest, ChangesDuringARaiseAreSafe) {
  auto& a = make("a");
  auto& b = make("b");
  auto& c = make("c");
  a.victim = &b;  // a's handler removes b, which has not run yet in this raise
  ev.add(&a, &Listener::On);
  ev.add(&b, &Listener::On);
  // The null owner ties this handler to no object. It adds c during the raise, and c must first
  // hear the next one: "1" gives a and adder, "2" gives a, adder and c.
  ev.add_fn(nullptr, [&](std::string s) {
    out.push_back("adder:" + s);
    ev.add(&c, &Listener::On);
  });
  ev.raise("1");
  EXPECT_EQ(out, (std::vector<std::string>{"a:1", "adder:1"}));
  out.clear();
  a.victim = nullptr;
  ev.raise("2");
  EXPECT_EQ(out, (std::vector<std::string>{"a:2", "adder:2", "c:2"}));
}

TEST_F(EventTest, ErrorsEndOneHandlerAndDestroyedHandlersAreDropped) {
  engine::LogCapture logs;
  auto& a = make("a");
  auto& b = make("b");
  ev.add_fn(&a, [](std::string) { throw std::runtime_error("boom"); });
  ev.add(&b, &Listener::On);
  ev.raise("1");
  EXPECT_EQ(out, (std::vector<std::string>{"b:1"}));
  EXPECT_TRUE(logs.contains("boom"));
  engine.destroy(b.game_object());
  ev.raise("2");
  // The size stays 1 because b's "b:1" is the last entry. The one handler still counted below is
  // a's: throwing ended its call but did not take it off the list.
  EXPECT_EQ(out.size(), 1u);
  EXPECT_EQ(ev.handler_count(), 1u) << "the destroyed listener's entry was dropped";
}

}  // namespace
