#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

// The fixed argument a control or an animation event passes to a bound operation.
using OpArg = std::variant<std::monostate, int, float, std::string, bool>;

// A component written by the game: lifecycle hooks (from Component), routines, delayed calls by
// name, named editor-set reference fields, and operations that controls and animation events
// call by name (the way an editor binds them).
class Behaviour : public Component, public FieldOwner {
 public:
  Behaviour() = default;
  ~Behaviour() override;

  std::string owner_class_name() const override { return class_name(); }

  // Routines. Starting one on an object that is not active in the hierarchy does nothing and
  // logs a warning (the routine would never be resumed).
  RoutineHandle start_routine(Routine routine);
  void stop_routine(const RoutineHandle& handle);
  void stop_all_routines();

  // Delayed calls in scaled game time. The two-argument form calls the bound operation `name`.
  void invoke(std::string name, double delay_seconds, std::function<void()> fn);
  void invoke(std::string name, double delay_seconds);
  void cancel_invoke(std::string_view name);
  void cancel_invoke();
  bool is_invoking(std::string_view name) const;

  // Bound operations.
  template <class C>
  void bind_operation(std::string name, void (C::*fn)()) {
    add_operation(std::move(name), Kind::None,
                  [this, fn](const OpArg&) { (static_cast<C*>(this)->*fn)(); });
  }
  template <class C>
  void bind_operation(std::string name, void (C::*fn)(int)) {
    add_operation(std::move(name), Kind::Int,
                  [this, fn](const OpArg& a) { (static_cast<C*>(this)->*fn)(std::get<int>(a)); });
  }
  template <class C>
  void bind_operation(std::string name, void (C::*fn)(float)) {
    add_operation(std::move(name), Kind::Float,
                  [this, fn](const OpArg& a) { (static_cast<C*>(this)->*fn)(std::get<float>(a)); });
  }
  template <class C>
  void bind_operation(std::string name, void (C::*fn)(bool)) {
    add_operation(std::move(name), Kind::Bool,
                  [this, fn](const OpArg& a) { (static_cast<C*>(this)->*fn)(std::get<bool>(a)); });
  }
  template <class C>
  void bind_operation(std::string name, void (C::*fn)(std::string)) {
    add_operation(std::move(name), Kind::String, [this, fn](const OpArg& a) {
      (static_cast<C*>(this)->*fn)(std::get<std::string>(a));
    });
  }
  template <class C>
  void bind_operation(std::string name, void (C::*fn)(const std::string&)) {
    add_operation(std::move(name), Kind::String, [this, fn](const OpArg& a) {
      (static_cast<C*>(this)->*fn)(std::get<std::string>(a));
    });
  }

  bool has_operation(std::string_view name) const;
  // Whether `arg` fits the operation's parameter (an int also fits a float parameter).
  bool accepts(std::string_view name, const OpArg& arg) const;
  // Calls the operation inside the handler boundary. False when there is no such operation, the
  // argument does not fit (both logged), or the handler was ended by an error.
  bool call_operation(std::string_view name, const OpArg& arg = {});
  std::vector<std::string> operation_names() const;

 private:
  enum class Kind { None, Int, Float, Bool, String };
  struct Operation {
    std::string name;
    Kind kind;
    std::function<void(const OpArg&)> fn;
  };
  void add_operation(std::string name, Kind kind, std::function<void(const OpArg&)> fn);
  const Operation* find_operation(std::string_view name) const;
  static bool convert(Kind kind, const OpArg& in, OpArg& out);

  std::vector<Operation> operations_;
};

}  // namespace engine
