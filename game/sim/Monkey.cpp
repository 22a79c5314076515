#include "game/sim/Monkey.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "game/controls/ControlLayoutEditor.h"

namespace game {
namespace {

constexpr engine::Key kKeys[] = {engine::Key::Up,    engine::Key::Down,  engine::Key::Left,
                                 engine::Key::Right, engine::Key::W,     engine::Key::A,
                                 engine::Key::S,     engine::Key::D,     engine::Key::Space,
                                 engine::Key::H,     engine::Key::Escape};

// The exit panel's quit ends the program; a player who presses it has left the game.
bool quits(const engine::Selectable& control) {
  const auto* button = dynamic_cast<const engine::Button*>(&control);
  if (!button) return false;
  for (const auto& b : button->on_click_bindings()) {
    if (b.operation == "Exit" && b.target.get_if() && b.target->class_name() == "ExitMenu") {
      return true;
    }
  }
  return false;
}

}  // namespace

Monkey::Monkey(engine::Engine& engine, PointerQueue& pointer, const SceneLookups& lookups,
               std::ostream& out, std::uint32_t seed, int presses, bool missions)
    : engine_(engine),
      pointer_(pointer),
      lookups_(lookups),
      out_(out),
      rng_(seed),
      presses_(presses),
      missions_(missions) {
  std::string error;
  main_menu_ = Condition::parse("active MainMenu.mainMenu true", error);
}

Monkey::~Monkey() {
  release_all();
}

void Monkey::release_all() {
  for (const auto& [key, until] : keys_held_) engine::InputState::current().set_key(key, false);
  keys_held_.clear();
  if (held_at_) pointer_.up(*held_at_);
  held_at_.reset();
}

Monkey::Status Monkey::update() {
  if (status_ != Status::Running) return status_;
  if (engine_.active_scene()) scenes_.insert(engine_.active_scene()->name());
  const double t = now();
  if (check_layout_) {
    // The frame after the release: the editor has laid the stand-ins out again.
    check_layout_ = false;
    const auto editor = engine_.find_object_of_type<ControlLayoutEditor>();
    if (editor && editor->game_object().active_in_hierarchy()) {
      ++layout_checks_;
      if (std::string hidden = hidden_in_layout_mode(editor->game_object()); !hidden.empty()) {
        failure_ = "in the layout mode, after press " + std::to_string(pressed_) + ": " + hidden;
        status_ = Status::Failed;
        release_all();
        return status_;
      }
    }
  }
  if (held_at_ && t >= release_at_) {
    pointer_.up(*held_at_);
    held_at_.reset();
    check_layout_ = true;
    // The release is a click that may change the screen (the main menu's Exit opens the exit
    // panel with its Quit where another button was): the next press is chosen on the screen
    // after it, never in the same frame.
    next_ = std::max(next_, t + 0.05);
  }
  for (auto it = keys_held_.begin(); it != keys_held_.end();) {
    if (t >= it->second) {
      engine::InputState::current().set_key(it->first, false);
      it = keys_held_.erase(it);
    } else {
      ++it;
    }
  }

  switch (phase_) {
    case Phase::Pressing:
      if (held_at_ || t < next_) break;
      if (pressed_ >= presses_) {
        release_all();
        phase_ = Phase::Returning;
        return_deadline_ = t + kReturnSeconds;
        break;
      }
      if (missions_ && pressed_ > 0 && pressed_ % kBurst == 0 && lookups_.truck &&
          lookups_.truck() && engine_.active_scene() &&
          engine_.active_scene()->name() == "GamePlay" && turns_ < pressed_ / kBurst) {
        release_all();
        ++turns_;
        autopilot_ = std::make_unique<Autopilot>(engine_, pointer_, lookups_, out_);
        autopilot_->start_play_mission(240.0);
        phase_ = Phase::Autopilot;
        break;
      }
      press_something();
      break;
    case Phase::Autopilot: {
      const Autopilot::Status s = autopilot_->update();
      if (s == Autopilot::Status::Running) break;
      if (s == Autopilot::Status::Succeeded) ++finished_;
      autopilot_.reset();
      phase_ = Phase::Pressing;
      // One press counted for the turn, so a run that cannot start a mission still ends.
      ++pressed_;
      next_ = t + 0.5;
      break;
    }
    case Phase::Returning:
      if (held_at_ || t < next_) break;
      if (at_main_menu()) {
        std::string seen;
        for (const std::string& s : scenes_) seen += (seen.empty() ? "" : ", ") + s;
        out_ << "monkey: " << pressed_ << " presses (" << taps_ << " taps, " << holds_ << " holds, "
             << keys_ << " keys, " << idle_ << " with nothing to press), " << turns_
             << " autopilot turns, " << finished_ << " played to the end; " << layout_checks_
             << " presses in the layout mode, no control hidden; scenes " << seen
             << "; back at the main menu\n";
        status_ = Status::Succeeded;
        break;
      }
      if (t > return_deadline_) {
        failure_ = "no way back to the main menu within " +
                   std::to_string(static_cast<int>(kReturnSeconds)) + " s (scene " +
                   (engine_.active_scene() ? engine_.active_scene()->name() : "none") + ")";
        status_ = Status::Failed;
        break;
      }
      return_step();
      next_ = t + Autopilot::kThinkSeconds;
      break;
  }
  return status_;
}

void Monkey::press_something() {
  const double t = now();
  next_ = t + uniform(0.05, 0.6);
  ++pressed_;
  if (uniform(0, 1) < 0.2) {
    const engine::Key key =
        kKeys[std::uniform_int_distribution<std::size_t>(0, std::size(kKeys) - 1)(rng_)];
    engine::InputState::current().set_key(key, true);
    keys_held_[key] = t + uniform(0.02, 1.5);
    ++keys_;
    return;
  }
  // Until it has been there, the settings' "Controls layout" is pressed half the times it is
  // on screen, so every run reaches the layout mode and checks it.
  if (layout_checks_ == 0 && uniform(0, 1) < 0.5 && tap("ControlLayoutEditor.Open")) {
    ++taps_;
    return;
  }
  // Every control a press at its centre would reach, as a player sees the screen now.
  std::vector<std::pair<engine::Selectable*, engine::Rect>> pressable;
  for (engine::Selectable* s : engine_.find_objects_of_type<engine::Selectable>()) {
    if (!s->accepts_input() || quits(*s)) continue;
    const engine::Canvas* canvas = engine::UiSystem::canvas_of(s->game_object());
    if (!canvas) continue;
    const engine::Rect r = canvas->canvas_to_screen(s->rect());
    if (pointer_.ui().hit_test(r.center()) != s) continue;
    pressable.emplace_back(s, r);
  }
  if (pressable.empty()) {
    ++idle_;
    return;
  }
  const auto& [control, r] =
      pressable[std::uniform_int_distribution<std::size_t>(0, pressable.size() - 1)(rng_)];
  // Anywhere in its middle half: sliders, wheels and joysticks read where they are pressed.
  engine::Vec2 at = r.center();
  at.x += static_cast<float>(uniform(-0.25, 0.25)) * r.w;
  at.y += static_cast<float>(uniform(-0.25, 0.25)) * r.h;
  if (pointer_.ui().hit_test(at) != control) at = r.center();
  pointer_.down(at);
  held_at_ = at;
  if (uniform(0, 1) < 0.25) {
    release_at_ = t + uniform(0.1, 2.0);
    ++holds_;
  } else {
    release_at_ = t;  // released in the next frame: a tap
    ++taps_;
  }
}

bool Monkey::tap(const std::string& text) {
  auto it = bindings_.find(text);
  if (it == bindings_.end()) {
    std::string error;
    it = bindings_.emplace(text, ButtonLocator::parse(text, error)).first;
  }
  if (!it->second) return false;
  const auto found = ButtonLocator::find(*it->second, pointer_.ui(), lookups_, false);
  if (!found.ok()) return false;
  pointer_.down(found.centre);
  held_at_ = found.centre;
  release_at_ = now();
  return true;
}

std::string Monkey::hidden_in_layout_mode(const engine::GameObject& mode) const {
  struct Shown {
    const engine::Selectable* control;
    engine::Rect r;  // window pixels
  };
  std::vector<Shown> shown;
  // The layout mode's own controls: the screen it was opened from lies hidden under its backdrop.
  auto in_mode = [&](const engine::GameObject& o) {
    for (const engine::GameObject* p = &o; p; p = p->parent())
      if (p == &mode) return true;
    return false;
  };
  for (const engine::Selectable* s : engine_.find_objects_of_type<engine::Selectable>()) {
    if (!s->accepts_input() || !in_mode(s->game_object())) continue;
    const engine::Canvas* canvas = engine::UiSystem::canvas_of(s->game_object());
    if (canvas) shown.push_back({s, canvas->canvas_to_screen(s->rect())});
  }
  const engine::Vec2 screen = pointer_.ui().screen_size();
  auto name = [](const Shown& s) { return s.control->game_object().name(); };
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const engine::Rect& a = shown[i].r;
    if (a.x < -0.5f || a.y < -0.5f || a.x + a.w > screen.x + 0.5f || a.y + a.h > screen.y + 0.5f)
      return name(shown[i]) + " leaves the screen";
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      const engine::Rect& b = shown[j].r;
      if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
        return name(shown[i]) + " and " + name(shown[j]) + " overlap";
    }
    if (pointer_.ui().hit_test(a.center()) != shown[i].control)
      return name(shown[i]) + " is not reached by a tap at its centre";
  }
  return {};
}

bool Monkey::at_main_menu() {
  return engine_.active_scene() && engine_.active_scene()->name() == "MainMenu" && main_menu_ &&
         main_menu_->check().held;
}

bool Monkey::return_step() {
  // What a player heading for the main menu presses first, screen by screen.
  const std::string ways[] = {
      lookups_.consent_yes,           lookups_.skip_cutscene,   lookups_.skip_timeline_cutscene,
      lookups_.briefing_confirm,      "ObjectSwitch.Hide",      lookups_.rate_later,
      lookups_.completion_to_menu,    lookups_.failure_to_menu, "UIScript.PauseBtn",
      "TruckSelection1.PopupDisable", "ExitMenu.Back",          "ControlLayoutEditor.Done",
      "Controller.BackPress",         "TruckSelection1.Back",   lookups_.selection_back};
  for (const std::string& way : ways) {
    if (tap(way)) return true;
  }
  // A screen with none of them (an advert, a loading screen): Esc, which means back or pause.
  engine::InputState::current().set_key(engine::Key::Escape, true);
  keys_held_[engine::Key::Escape] = now() + 0.05;
  return false;
}

}  // namespace game
