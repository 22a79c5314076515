/*
 * Turns a "Class.field" text into the live object and Text behind a behaviour's reference field. A
 * read splits the text, picks a behaviour of that class, finds the field in its field table and
 * follows the reference; the first step that fails leaves its reason in the error. Reads and list
 * queries share a per-class cache of behaviours, rebuilt when the engine's component version
 * changes, while the sweep over shown texts asks the engine directly.
 */
#include "game/sim/FieldReader.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <set>

#include "engine/core/Engine.h"

namespace game {

namespace {

// A dead or unset reference leaves both pointers null and sets no error, so a caller has to test
// the object as well as ok().
void resolve(const engine::RefBase& ref, FieldReader::Value& v) {
  engine::Object* target = ref.object_if_alive();
  if (auto* o = dynamic_cast<engine::GameObject*>(target)) {
    v.object = o;
  } else if (auto* c = dynamic_cast<engine::Component*>(target)) {
    v.object = &c->game_object();
    v.text = dynamic_cast<engine::Text*>(c);
  }
  // Covers a GameObject target and a component other than a Text: the Text is then looked up on
  // the same object, and stays null if there is none.
  if (v.object && !v.text) v.text = v.object->get_component<engine::Text>();
}

const engine::FieldOwner::FieldInfo* find_field(const engine::Behaviour& b, std::string_view name) {
  for (const auto& f : b.fields())
    if (name == f.name) return &f;
  return nullptr;
}

// The behaviours of a class, in creation order, as the engine's component list stands: the
// autopilot reads a few fields every frame, and walking every behaviour of the town to compare
// class names costs more than the rest of its frame.
const std::vector<engine::Behaviour*>& behaviours_named(std::string_view class_name) {
  // The cache holds raw pointers, so a changed version drops every list before any is used. The
  // returned reference lasts only until a later call sees a new version.
  static std::uint64_t version = 0;
  static std::map<std::string, std::vector<engine::Behaviour*>, std::less<>> by_name;
  const engine::Engine& e = engine::Engine::current();
  if (version != e.components_version()) {
    by_name.clear();
    version = e.components_version();
  }
  auto it = by_name.find(class_name);
  if (it == by_name.end()) {
    std::vector<engine::Behaviour*> list;
    // Inactive behaviours are included because find_active falls back on them. A class with no
    // behaviours gets an empty list cached too, so asking again costs no new walk.
    for (engine::Behaviour* b : e.find_objects_of_type<engine::Behaviour>(true))
      if (b->class_name() == class_name) list.push_back(b);
    it = by_name.emplace(std::string(class_name), std::move(list)).first;
  }
  return it->second;
}

}  // namespace

engine::Behaviour* FieldReader::find_active(std::string_view class_name) {
  const auto& list = behaviours_named(class_name);
  for (engine::Behaviour* b : list)
    if (b->alive() && b->game_object().active_in_hierarchy()) return b;
  // A screen's behaviour often sits on the panel it hides: its fields still say what is shown.
  for (engine::Behaviour* b : list)
    if (b->alive()) return b;
  return nullptr;
}

FieldReader::Value FieldReader::read(std::string_view spec) {
  Value v;
  const std::size_t dot = spec.find('.');
  // Rejects "Class", ".field" and "Class."; the first dot splits, so a later one stays in the
  // field part.
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == spec.size()) {
    v.error = "expected Class.field, got '" + std::string(spec) + "'";
    return v;
  }
  const std::string_view cls = spec.substr(0, dot);
  std::string_view field = spec.substr(dot + 1);
  // -1 means that no index was written; the list and single-field branches below both rely on it.
  long index = -1;
  if (const std::size_t open = field.find('['); open != std::string_view::npos) {
    // For "items[3]" the bracket is at 5 and the size is 8, so one character, "3", is taken. For
    // "items[" the length wraps round to a huge value, which substr clips to an empty text that
    // from_chars refuses.
    const std::string_view digits = field.substr(open + 1, field.size() - open - 2);
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The whole text between the brackets must be a number, and "[-1]" is refused because
    // from_chars accepts a minus sign.
    if (field.back() != ']' || ec != std::errc() || p != digits.data() + digits.size() ||
        index < 0) {
      v.error = "expected Class.field[index], got '" + std::string(spec) + "'";
      return v;
    }
    field = field.substr(0, open);
  }
  engine::Behaviour* b = find_active(cls);
  if (!b) {
    v.error = "no " + std::string(cls) + " in the loaded scenes";
    return v;
  }
  const auto* f = find_field(*b, field);
  if (!f) {
    v.error = std::string(cls) + " has no reference field '" + std::string(field) + "'";
    return v;
  }
  if (f->list) {
    if (index < 0) {
      v.error = std::string(cls) + "." + std::string(field) + " is a list: give an index [i]";
    } else if (static_cast<std::size_t>(index) >= f->list->size()) {
      v.error =
          std::string(spec) + " is past the list's " + std::to_string(f->list->size()) + " entries";
    } else {
      resolve(*(*f->list)[index], v);
    }
  } else if (index >= 0) {
    v.error = std::string(cls) + "." + std::string(field) + " is not a list";
  } else {
    resolve(*f->ref, v);
  }
  return v;
}

std::vector<engine::GameObject*> FieldReader::list_targets(std::string_view class_name,
                                                           std::string_view field) {
  std::vector<engine::GameObject*> out;
  engine::Behaviour* b = find_active(class_name);
  const auto* f = b ? find_field(*b, field) : nullptr;
  if (!f) return out;
  auto add = [&](const engine::RefBase& r) {
    Value v;
    resolve(r, v);
    // Unset and dead entries are skipped, so positions can shift: a list of A, unset, C gives A,
    // C.
    if (v.object) out.push_back(v.object);
  };
  if (f->list)
    for (const engine::RefBase* r : *f->list) add(*r);
  else
    add(*f->ref);
  return out;
}

std::map<std::string, std::string> FieldReader::active_texts() {
  std::map<std::string, std::string> out;
  std::set<std::string> seen_classes;
  for (engine::Behaviour* b : engine::Engine::current().find_objects_of_type<engine::Behaviour>()) {
    const std::string cls = b->class_name();
    // The class is marked before its fields are looked at, so a first behaviour with nothing shown
    // still hides later ones of its class.
    if (!seen_classes.insert(cls).second) continue;
    auto add = [&](const std::string& key, const engine::RefBase& r) {
      Value v;
      resolve(r, v);
      if (v.text && v.active() && v.text->enabled()) out.emplace(key, v.text->text());
    };
    for (const auto& f : b->fields()) {
      if (f.list) {
        for (std::size_t i = 0; i < f.list->size(); ++i)
          add(cls + "." + f.name + "[" + std::to_string(i) + "]", *(*f.list)[i]);
      } else {
        add(cls + "." + f.name, *f.ref);
      }
    }
  }
  return out;
}

}  // namespace game
