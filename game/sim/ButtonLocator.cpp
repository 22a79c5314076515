/*
 * Turns a written binding into data and looks for the live button it names. parse() splits the
 * text into either a button name or a class, operation and argument; matches() compares that with
 * one button's name or its bindings; find() runs matches() over the buttons of the current engine
 * and returns the first match that a press at its centre would reach. Nothing is kept between
 * calls, so a result describes the moment of the call. With `explain` set, a miss carries the
 * first reason met.
 */
#include "game/sim/ButtonLocator.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/sim/SceneLookups.h"

namespace game {

namespace {

// Tries the stricter readings first, and a number has to use up the whole text: 3 becomes an int,
// 1.5 stops the int reader at the point and becomes a float, and 3x stays text. Quotes force text,
// so "3" is not a number.
engine::OpArg parse_argument(std::string_view a) {
  if (a.empty()) return {};
  if (a.size() >= 2 && a.front() == '"' && a.back() == '"')
    return std::string(a.substr(1, a.size() - 2));
  if (a == "true") return true;
  if (a == "false") return false;
  int i = 0;
  if (auto [p, ec] = std::from_chars(a.data(), a.data() + a.size(), i);
      ec == std::errc() && p == a.data() + a.size())
    return i;
  const std::string s(a);
  char* end = nullptr;
  const float f = std::strtof(s.c_str(), &end);
  // A number too large for a float, or a word such as inf or nan that strtof accepts, fails
  // isfinite and stays text.
  if (*end == '\0' && std::isfinite(f)) return f;
  return s;
}

bool same_argument(const engine::OpArg& bound, const engine::OpArg& wanted) {
  if (bound.index() == wanted.index()) return bound == wanted;
  // An int written in a script also names a float argument of the same value.
  if (std::holds_alternative<float>(bound) && std::holds_alternative<int>(wanted))
    return std::get<float>(bound) == static_cast<float>(std::get<int>(wanted));
  // The rule does not run the other way: a script's 2.0 does not match a bound int 2.
  return false;
}

std::string describe(const engine::OpArg& a) {
  struct V {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(int i) const { return std::to_string(i); }
    // 2.0 prints as 2.000000 and is cut to "2."; the point stays, so parse_argument reads it back
    // as a float.
    std::string operator()(float f) const {
      std::string s = std::to_string(f);
      while (s.size() > 1 && s.back() == '0') s.pop_back();
      return s;
    }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
  };
  const std::string inner = std::visit(V{}, a);
  return std::holds_alternative<std::monostate>(a) ? "" : "(" + inner + ")";
}

bool binding_matches(const engine::OperationBinding& b, const ButtonLocator::Binding& want) {
  if (b.operation != want.operation) return false;
  auto* target = b.target.get_if();
  return target && target->class_name() == want.class_name &&
         same_argument(b.argument, want.argument);
}

std::string where(const engine::Button& b) {
  return "'" + b.game_object().name() + "'";
}

}  // namespace

std::optional<ButtonLocator::Binding> ButtonLocator::parse(std::string_view text,
                                                           std::string& error) {
  Binding b;
  b.text = std::string(text);
  if (text.rfind("button:", 0) == 0) {
    b.button_name = std::string(text.substr(7));
    if (b.button_name.empty()) {
      error = "button: needs a name, as in button:Rate";
      return std::nullopt;
    }
    return b;
  }
  const std::size_t dot = text.find('.');
  const std::size_t open = text.find('(');
  std::string_view head = text.substr(0, open);
  if (open != std::string_view::npos) {
    // An unclosed "A.B(" leaves here, before the length below could wrap under zero. "A.B(3)" has
    // size 6 and open 3, so one character is taken; "A.B()" takes none and leaves a monostate.
    if (text.back() != ')') {
      error = "'" + b.text + "': an argument ends with ')'";
      return std::nullopt;
    }
    b.argument = parse_argument(text.substr(open + 1, text.size() - open - 2));
  }
  // The dot was sought in the whole text, so one that stands only in the argument, as in Run(1.5),
  // lies past head and is refused by the last test.
  if (dot == std::string_view::npos || dot == 0 || dot + 1 >= head.size()) {
    error = "'" + b.text +
            "' is not a binding: write Class.Operation, Class.Operation(argument)"
            " or button:NAME";
    return std::nullopt;
  }
  b.class_name = std::string(head.substr(0, dot));
  b.operation = std::string(head.substr(dot + 1));
  return b;
}

bool ButtonLocator::matches(const engine::Button& button, const Binding& binding,
                            const SceneLookups& lookups) {
  // A name decides alone and the bindings are not looked at. With no lookup function set, a named
  // button does not match.
  if (!binding.button_name.empty())
    return lookups.button_id_name &&
           lookups.button_id_name(button.game_object()) == binding.button_name;
  for (const auto* list : {&button.on_click_bindings(), &button.on_pressed_bindings()})
    for (const auto& b : *list)
      if (binding_matches(b, binding)) return true;
  return false;
}

ButtonLocator::Found ButtonLocator::find(const Binding& binding, const engine::UiSystem& ui,
                                         const SceneLookups& lookups, bool explain) {
  Found f;
  std::string instead;
  auto buttons = engine::Engine::current().find_objects_of_type<engine::Button>();
  for (engine::Button* b : buttons) {
    if (!matches(*b, binding, lookups)) continue;
    // A button that fails a test is passed over and the search goes on, since another one may
    // carry the same binding.
    if (!b->accepts_input()) {
      if (explain && instead.empty()) instead = "the button " + where(*b) + " is not interactable";
      continue;
    }
    const engine::Canvas* canvas = engine::UiSystem::canvas_of(b->game_object());
    if (!canvas) {
      if (explain && instead.empty()) instead = "the button " + where(*b) + " is on no canvas";
      continue;
    }
    const engine::Vec2 centre = canvas->canvas_to_screen(b->rect()).center();
    // hit_test has to give back this very button. raycast is asked just for the report, to name
    // what lies on top.
    if (ui.hit_test(centre) != b) {
      if (explain && instead.empty()) {
        engine::GameObject* top = ui.raycast(centre);
        instead = "the button " + where(*b) + " is covered by " +
                  (top ? "'" + top->name() + "'" : std::string("nothing that takes presses"));
      }
      continue;
    }
    f.button = b;
    f.centre = centre;
    return f;
  }
  if (!explain) {
    f.error = "no button for " + binding.text;
    return f;
  }
  if (instead.empty()) {
    // Name what is there for the same operation, so a wrong argument is easy to spot.
    std::string near;
    if (binding.button_name.empty())
      for (engine::Button* b : buttons)
        for (const auto& ob : b->on_click_bindings())
          if (ob.operation == binding.operation && ob.target.get_if())
            near += (near.empty() ? "" : ", ") + ob.target->class_name() + "." + ob.operation +
                    describe(ob.argument);
    instead = "no active button bound to " + binding.text;
    if (!near.empty()) instead += " (active: " + near + ")";
  }
  f.error = instead;
  return f;
}

}  // namespace game
