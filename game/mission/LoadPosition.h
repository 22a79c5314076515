#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// One mission's loading poses: where the truck stands while garbage is tipped into it, one entry
// per destination index (entries at unloading destinations are not used). A plain record filled
// by the scene; it names its list so a scene check can walk it like a behaviour's fields.
// Records live in GameManager::loadPosition, which never moves them once made.
class LoadPosition : public engine::FieldOwner {
 public:
  LoadPosition() = default;
  LoadPosition(const LoadPosition&) = delete;
  LoadPosition& operator=(const LoadPosition&) = delete;

  std::string owner_class_name() const override { return "LoadPosition"; }

  engine::RefList<engine::GameObject> garbageLoadPosition{this, "garbageLoadPosition"};
};

}  // namespace game
