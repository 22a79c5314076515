#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

// Reads a behaviour's editor-set reference field by name, "Class.field" or "Class.field[i]" for
// an entry of a list field: the first behaviour of that class on an object active in the
// hierarchy (creation order), else the first on an inactive one (a screen's behaviour often
// sits on the panel it hides), then the field's target. A target that is a scene object stands
// for itself; a component stands for its object. Tools use it to read a panel's visibility or
// a text without knowing the behaviour's type.
class FieldReader {
 public:
  struct Value {
    std::string error;                     // why the field could not be read; empty when it could
    engine::GameObject* object = nullptr;  // null when the reference is unset or its target died
    engine::Text* text = nullptr;          // the target's Text, or the Text on the target object
    bool ok() const { return error.empty(); }
    // Shown: the target object exists and is active in the hierarchy.
    bool active() const { return object && object->active_in_hierarchy(); }
  };

  static Value read(std::string_view spec);
  // The behaviour `read` uses: active ones first.
  static engine::Behaviour* find_active(std::string_view class_name);
  // Live target objects of a list field (or the one target of a single field), in list order.
  static std::vector<engine::GameObject*> list_targets(std::string_view class_name,
                                                       std::string_view field);
  // Every Text on an object active in the hierarchy that some active behaviour's field names,
  // as "Class.field" (or "Class.field[i]") → text; the first behaviour of a class wins.
  static std::map<std::string, std::string> active_texts();
};

}  // namespace game
