// A hook that creates, destroys, reparents or deactivates another object while the engine walks
// the frame or an activation: the change takes effect at once and the walk honours it
// (docs/engine.md, "Changes during a walk").
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Recorder.h"
#include "engine/core/Engine.h"

using engine::Engine;
using engine::GameObject;
using engine::Scene;
using test::Recorder;
using Journal = std::vector<std::string>;

namespace {

constexpr double kDt = 0.01;

// Runs `act` once from one of its hooks (update: on its second frame).
class Actor : public engine::Behaviour {
 public:
  enum class When { Awake, Enable, Update };
  Actor(When when, std::function<void()> act) : when_(when), act_(std::move(act)) {}
  void awake() override { run(When::Awake); }
  void on_enable() override { run(When::Enable); }
  // From the second frame on: the first one also runs every start.
  void update() override {
    if (++updates_ > 1) run(When::Update);
  }

 private:
  void run(When w) {
    if (w != when_ || done_) return;
    done_ = true;
    act_();
  }
  When when_;
  std::function<void()> act_;
  bool done_ = false;
  int updates_ = 0;
};

struct Case {
  const char* what;
  Actor::When when;
  // What the actor does to the scene: `later` is a sibling after it in the walk, `shelf` an
  // inactive object.
  std::function<void(Scene&, GameObject& later, GameObject& shelf, Journal& j)> act;
  Journal during;  // hooks of `later` ("b") and of a created object ("n") in the acting walk
  Journal next;    // and in the frame after it
};

TEST(TreeChangeTest, AHookThatChangesAnotherObjectMidWalk) {
  const Case cases[] = {
      {"update destroys a later object",
       Actor::When::Update,
       [](Scene& s, GameObject& later, GameObject&, Journal&) { s.engine().destroy(later); },
       {"b.disable", "b.destroy"},
       {}},
      {"update deactivates a later object",
       Actor::When::Update,
       [](Scene&, GameObject& later, GameObject&, Journal&) { later.set_active(false); },
       {"b.disable"},
       {}},
      {"update moves a later object under an inactive one",
       Actor::When::Update,
       [](Scene&, GameObject& later, GameObject& shelf, Journal&) { later.set_parent(&shelf); },
       {"b.disable"},
       {}},
      {"update creates an object",
       Actor::When::Update,
       [](Scene& s, GameObject&, GameObject&, Journal& j) {
         s.create("new").add_component<Recorder>(j, "n", true);
       },
       {"n.awake", "n.enable", "b.update", "b.late"},
       {"n.start", "b.update", "n.update", "b.late", "n.late"}},
      {"on_enable deactivates a later sibling",
       Actor::When::Enable,
       [](Scene&, GameObject& later, GameObject&, Journal&) { later.set_active(false); },
       {},
       {}},
      {"awake destroys a later sibling",
       Actor::When::Awake,
       [](Scene& s, GameObject& later, GameObject&, Journal&) { s.engine().destroy(later); },
       {},
       {}},
  };
  for (const Case& c : cases) {
    Journal j;
    Engine engine;
    GameObject* later = nullptr;
    GameObject* shelf = nullptr;
    GameObject* root = nullptr;
    engine.add_scene("A", [&](Scene& s) {
      root = &s.create("root");
      shelf = &s.create("shelf");
      shelf->set_active(false);
      s.create("actor", root).add_component<Actor>(c.when, [&, sp = &s] {
        c.act(*sp, *later, *shelf, j);
      });
      later = &s.create("later", root);
      later->add_component<Recorder>(j, "b", true);
      if (c.when != Actor::When::Update) root->set_active(false);
    });
    engine.load_scene("A");
    engine.step(kDt);
    j.clear();
    if (c.when != Actor::When::Update) {
      root->set_active(true);  // the activation walk the actor acts in
    } else {
      engine.step(kDt);
    }
    Journal during;
    during.swap(j);
    engine.step(kDt);
    EXPECT_EQ(during, c.during) << c.what;
    EXPECT_EQ(j, c.next) << c.what << " (next frame)";
  }
}

}  // namespace
