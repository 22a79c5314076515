/*
 * Delivers control events to stored targets by operation name. invoke_all copies the list and runs
 * the bindings in order, while invoke checks the target only at the moment of the call, so one
 * destroyed by an earlier handler is reported as missing instead of being called.
 */
#include "engine/ui/OperationBinding.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"

namespace engine {

void OperationBinding::invoke(const Object* context, const OpArg& value) const {
  run_guarded(context, "bound operation " + operation, [&] {
    if (!target.alive()) {
      std::string where = "a control";
      if (auto* c = dynamic_cast<const Component*>(context))
        where = c->class_name() + " on '" + c->game_object().name() + "'";
      // The key joins the context's address and the operation name, so two controls missing the
      // same operation's target each get their own line.
      Log::once(
          LogLevel::Error,
          "binding:" + std::to_string(reinterpret_cast<std::uintptr_t>(context)) + ":" + operation,
          where + ": the target of '" + operation + "' is missing");
      return;
    }
    target->call_operation(operation, pass_value ? value : argument);
  });
}

void invoke_all(const std::vector<OperationBinding>& bindings, const Object* context,
                const OpArg& value) {
  // A handler may add bindings to the list it was called from.
  const auto snapshot = bindings;
  for (const auto& b : snapshot) b.invoke(context, value);
}

}  // namespace engine
