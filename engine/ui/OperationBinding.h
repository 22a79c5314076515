#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

// A call set up the way an editor sets one up on a control or an animation event: a target
// behaviour, the name of one of its bound operations and a fixed argument.
struct OperationBinding {
  Ref<Behaviour> target;
  std::string operation;
  OpArg argument;
  // For a slider's value-changed list: pass the new value instead of `argument`.
  bool pass_value = false;

  // Calls the operation inside the handler boundary; an absent target is reported there (once
  // per control and operation) and ends only this call.
  void invoke(const Object* context, const OpArg& value = {}) const;
};

// Calls every binding in order; an error in one does not stop the next.
void invoke_all(const std::vector<OperationBinding>& bindings, const Object* context,
                const OpArg& value = {});

}  // namespace engine
