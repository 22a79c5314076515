/*
 * Checks how FieldReader resolves a "Class.field" name while behaviours are added, hidden and
 * destroyed. One engine is changed step by step and the same field is read again after each
 * change, so an outdated answer shows up as the wrong panel name.
 */
#include "game/sim/FieldReader.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

struct Screen : engine::Behaviour {
  engine::Ref<engine::GameObject> panel{this, "panel"};
};

// The reader keeps what it found for a class while the components stay the same; a behaviour
// added, hidden or destroyed must change the answer at once.
TEST(FieldReaderTest, ReadsTheFirstShownBehaviourOfAClassAsTheScenesChange) {
  engine::Engine engine;
  engine.add_scene("A", [](engine::Scene&) {});
  engine.load_scene("A");
  engine::Scene& s = *engine.active_scene();
  auto screen = [&](const std::string& name, bool shown) -> engine::GameObject& {
    engine::GameObject& o = s.create(name);
    // The panel is named after its owner, so the name read back tells which behaviour was chosen.
    engine::GameObject& panel = s.create(name + " panel", &o);
    o.add_component<Screen>().panel = &panel;
    o.set_active(shown);
    return o;
  };
  // Folds success and failure into one string, so an expectation can name either a panel or an
  // error.
  auto panel_read = [] {
    const game::FieldReader::Value v = game::FieldReader::read("Screen.panel");
    return v.ok() ? v.object->name() : v.error;
  };

  EXPECT_EQ(panel_read(), "no Screen in the loaded scenes");
  engine::GameObject& hidden = screen("hidden", false);
  EXPECT_EQ(panel_read(), "hidden panel") << "only an inactive one: it still says what is shown";
  engine::GameObject& shown = screen("shown", true);
  EXPECT_EQ(panel_read(), "shown panel") << "an active one first";
  shown.set_active(false);
  EXPECT_EQ(panel_read(), "hidden panel") << "both inactive: the first made";
  hidden.set_active(true);
  // No step has run since this call, so the reader must pass over an object that is still active
  // but already marked for destruction.
  engine.destroy(hidden);
  EXPECT_EQ(panel_read(), "shown panel") << "destroyed in this frame";
  engine.step(0.01);
  EXPECT_EQ(panel_read(), "shown panel");
  EXPECT_EQ(game::FieldReader::read("Screen.nothing").error,
            "Screen has no reference field 'nothing'");
}

}  // namespace
