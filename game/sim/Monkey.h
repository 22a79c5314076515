#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputState.h"
#include "game/sim/Autopilot.h"
#include "game/sim/ButtonLocator.h"
#include "game/sim/Condition.h"
#include "game/sim/PointerQueue.h"
#include "game/sim/SceneLookups.h"

namespace game {

// Presses what a player could press, at random: any control on screen that would take the
// press (buttons, sliders, the on-screen steering controls, held for a moment or tapped), and
// the driving keys, Esc and H. Runs seeded from `seed`, so a failing run repeats. With
// `missions`, every burst of presses that ends inside a mission lets the autopilot play it to
// its end, so the completion, rating and failure panels get pressed too. After `presses`
// presses it finds its way back to the main menu as a player would (skip, confirm, pause,
// back, Esc) and succeeds there; no way back within kReturnSeconds is a failure. Call
// update() once before every frame. The only control it never presses is the exit panel's
// quit, which would end the run. It goes to the controls' layout mode early (see
// press_something) and there, after every press, checks that no control is hidden: each is
// whole on screen, apart from every other and reached by a tap at its centre; the first that
// is not fails the run.
class Monkey {
 public:
  enum class Status { Running, Succeeded, Failed };

  Monkey(engine::Engine& engine, PointerQueue& pointer, const SceneLookups& lookups,
         std::ostream& out, std::uint32_t seed, int presses, bool missions);
  ~Monkey();

  Status update();
  Status status() const { return status_; }
  const std::string& failure() const { return failure_; }

  // Seconds of unscaled time the way back to the main menu may take.
  static constexpr double kReturnSeconds = 180.0;
  // Presses between two autopilot turns in a run with missions.
  static constexpr int kBurst = 40;

 private:
  enum class Phase { Pressing, Autopilot, Returning };

  void press_something();
  bool return_step();
  void release_all();
  bool tap(const std::string& binding);
  bool at_main_menu();
  // In the layout mode: the first control hidden, off screen or under another; empty if none.
  std::string hidden_in_layout_mode(const engine::GameObject& mode) const;
  double now() const { return engine_.unscaled_time(); }
  double uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng_); }

  engine::Engine& engine_;
  PointerQueue& pointer_;
  const SceneLookups& lookups_;
  std::ostream& out_;
  std::mt19937 rng_;
  int presses_;
  bool missions_;
  std::unique_ptr<Autopilot> autopilot_;

  Status status_ = Status::Running;
  Phase phase_ = Phase::Pressing;
  std::string failure_;
  int pressed_ = 0, taps_ = 0, holds_ = 0, keys_ = 0, idle_ = 0, turns_ = 0, finished_ = 0;
  int layout_checks_ = 0;      // presses in the layout mode checked after
  bool check_layout_ = false;  // a press was released: check the screen it leaves
  std::set<std::string> scenes_;
  double next_ = 0.0;
  double return_deadline_ = 0.0;
  std::optional<engine::Vec2> held_at_;
  double release_at_ = 0.0;
  std::map<engine::Key, double> keys_held_;  // key -> unscaled time to release it
  std::map<std::string, std::optional<ButtonLocator::Binding>, std::less<>> bindings_;
  std::optional<Condition> main_menu_;
};

}  // namespace game
