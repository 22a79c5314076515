/*
 * Walks the living objects and components of a scene and collects a message for each unset
 * reference or bad control binding, changing nothing. References come from the fields a behaviour
 * lists, bindings from buttons and sliders through check_bindings. The walk goes on after a
 * problem, so one run reports them all.
 */
#include "game/scenes/SceneCheck.h"

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace game {

namespace {

void check_bindings(const std::vector<engine::OperationBinding>& bindings, const std::string& where,
                    std::vector<std::string>& out) {
  // Each binding yields at most one message, as each test needs the one before it to pass. The
  // bound argument is not judged when pass_value is set.
  for (const auto& b : bindings) {
    engine::Behaviour* target = b.target.get_if();
    if (!target) {
      out.push_back(where + ": bound to " + b.operation + " of a missing behaviour");
    } else if (!target->has_operation(b.operation)) {
      out.push_back(where + ": bound to " + target->class_name() + "." + b.operation +
                    ", which is not an operation of it");
    } else if (!b.pass_value && !target->accepts(b.operation, b.argument)) {
      out.push_back(where + ": " + target->class_name() + "." + b.operation +
                    " does not take the bound argument");
    }
  }
}

}  // namespace

std::string SceneCheck::path_of(const engine::GameObject& object) {
  std::string path = object.name();
  // Climbs to the root, putting each parent's name in front, so the outermost object comes first.
  for (const engine::GameObject* p = object.parent(); p; p = p->parent())
    path = p->name() + "/" + path;
  return path;
}

std::vector<std::string> SceneCheck::problems(const engine::Scene& scene) {
  std::vector<std::string> out;
  for (const auto& obj : scene.objects()) {
    if (!obj->alive()) continue;
    const std::string where = path_of(*obj);
    for (const auto& c : obj->components()) {
      if (!c->alive()) continue;
      if (auto* b = dynamic_cast<engine::Behaviour*>(c.get())) {
        for (const auto& f : b->fields()) {
          if (f.optional) continue;
          // The single reference and the list are tested separately. An empty list raises no
          // message; its unset entries do, each with its index.
          if (f.ref && !f.ref->is_set())
            out.push_back(where + ": " + b->class_name() + "." + f.name + " is not set");
          if (f.list)
            for (std::size_t i = 0; i < f.list->size(); ++i)
              if (!(*f.list)[i]->is_set())
                out.push_back(where + ": " + b->class_name() + "." + f.name + "[" +
                              std::to_string(i) + "] is not set");
        }
      }
      // Not an alternative to the behaviour test above, so a component that matches both gets both
      // checks.
      if (auto* btn = dynamic_cast<engine::Button*>(c.get())) {
        check_bindings(btn->on_click_bindings(), where + " (click)", out);
        check_bindings(btn->on_pressed_bindings(), where + " (press)", out);
        check_bindings(btn->on_released_bindings(), where + " (release)", out);
      }
      if (auto* s = dynamic_cast<engine::Slider*>(c.get()))
        check_bindings(s->on_value_changed_bindings(), where + " (value)", out);
    }
  }
  return out;
}

}  // namespace game
