#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// An empty behaviour base; SingletonPro<T> derives from it.
class ROL : public engine::Behaviour {};

}  // namespace game
