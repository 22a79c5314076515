/*
 * Gives game components routines, delayed calls and operations callable by name. Routines and
 * delayed calls are held by the current Engine and tagged with this object as owner, so stopping
 * or destroying it can find them all. Operations are kept here: add_operation stores a callable
 * with its parameter kind, and call_operation looks it up, converts the argument and runs it
 * guarded. The named form of invoke joins the two by scheduling a call_operation.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"

namespace engine {

Behaviour::~Behaviour() {
  // The engine may already be gone when this runs, so its absence is not an error here.
  if (Engine* e = Engine::current_or_null()) {
    e->routines().stop_owned_by(*this);
    e->delayed_calls().cancel_all(this);
  }
}

RoutineHandle Behaviour::start_routine(Routine routine) {
  // Only the object's state counts: a disabled behaviour on an active object can still start
  // routines.
  if (!alive() || !game_object().active_in_hierarchy()) {
    Log::warning("cannot start a routine on " + class_name() + " of '" + game_object().name() +
                 "': the object is not active");
    return {};
  }
  return Engine::current().routines().start(*this, std::move(routine));
}

void Behaviour::stop_routine(const RoutineHandle& handle) {
  if (handle.is_set()) Engine::current().routines().stop(handle.record());
}

void Behaviour::stop_all_routines() {
  Engine::current().routines().stop_owned_by(*this);
}

void Behaviour::invoke(std::string name, double delay_seconds, std::function<void()> fn) {
  Engine& e = Engine::current();
  e.delayed_calls().add(this, std::move(name), delay_seconds, std::move(fn), e.frame_count());
}

void Behaviour::invoke(std::string name, double delay_seconds) {
  if (!has_operation(name)) {
    Log::error(class_name() + " has no operation '" + name + "' to invoke");
    return;
  }
  // The name is moved into the schedule entry, so the lambda needs its own copy. The lookup
  // happens again when the call is due, so a rebinding made in between takes effect.
  std::string op = name;
  invoke(std::move(name), delay_seconds, [this, op] { call_operation(op); });
}

void Behaviour::cancel_invoke(std::string_view name) {
  Engine::current().delayed_calls().cancel(this, name);
}

void Behaviour::cancel_invoke() {
  Engine::current().delayed_calls().cancel_all(this);
}

bool Behaviour::is_invoking(std::string_view name) const {
  return Engine::current().delayed_calls().pending(this, name);
}

void Behaviour::add_operation(std::string name, Kind kind, std::function<void(const OpArg&)> fn) {
  // Binding a name again replaces the entry in place, which keeps names unique and their order
  // stable.
  for (auto& op : operations_)
    if (op.name == name) {
      op = {std::move(name), kind, std::move(fn)};
      return;
    }
  operations_.push_back({std::move(name), kind, std::move(fn)});
}

const Behaviour::Operation* Behaviour::find_operation(std::string_view name) const {
  for (auto& op : operations_)
    if (op.name == name) return &op;
  return nullptr;
}

bool Behaviour::has_operation(std::string_view name) const {
  return find_operation(name);
}

bool Behaviour::convert(Kind kind, const OpArg& in, OpArg& out) {
  switch (kind) {
    case Kind::None:
      // An operation without a parameter takes any argument and drops it.
      out = std::monostate{};
      return true;
    case Kind::Int:
      if (auto* i = std::get_if<int>(&in)) return out = *i, true;
      return false;
    case Kind::Float:
      if (auto* f = std::get_if<float>(&in)) return out = *f, true;
      // Widening goes one way: int 3 fits a float parameter as 3.0f, but float 3.0f does not fit
      // an int parameter.
      if (auto* i = std::get_if<int>(&in)) return out = static_cast<float>(*i), true;
      return false;
    case Kind::Bool:
      if (auto* b = std::get_if<bool>(&in)) return out = *b, true;
      return false;
    case Kind::String:
      if (auto* s = std::get_if<std::string>(&in)) return out = *s, true;
      return false;
  }
  return false;
}

bool Behaviour::accepts(std::string_view name, const OpArg& arg) const {
  const Operation* op = find_operation(name);
  OpArg tmp;
  return op && convert(op->kind, arg, tmp);
}

bool Behaviour::call_operation(std::string_view name, const OpArg& arg) {
  const Operation* op = find_operation(name);
  if (!op) {
    Log::error(class_name() + " has no operation '" + std::string(name) + "'");
    return false;
  }
  OpArg converted;
  if (!convert(op->kind, arg, converted)) {
    Log::error(class_name() + "." + std::string(name) +
               " was called with an argument it does not take");
    return false;
  }
  auto fn = op->fn;  // the operation may rebind operations while it runs
  // Counted before the run, so a handler that ends in an error still counts, while a refused call
  // does not. It also reads op before the handler can invalidate that pointer.
  Engine::current().count_operation_call(class_name() + "." + op->name);
  return run_guarded(this, name, [&] { fn(converted); });
}

std::vector<std::string> Behaviour::operation_names() const {
  std::vector<std::string> names;
  for (auto& op : operations_) names.push_back(op.name);
  return names;
}

}  // namespace engine
