#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// Shows its object's backdrop image only while `text` says something, so a line that is typed
// out and cleared again leaves no empty panel over the view.
class TextBackdrop : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> text{this, "text"};
  void update() override;
};

}  // namespace game
