/*
 * Hands the path and query to the current platform, which builds the address and opens it; without
 * a platform nothing is opened.
 */
#include "game/frontend/StorePages.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace game {

bool StorePages::Open(std::string_view path, std::string_view query) {
  engine::Platform* platform = engine::Platform::current();
  if (!platform) {
    engine::Log::warning("no platform to open a store page");
    return false;
  }
  return platform->open_url(platform->store_url(path, query));
}

}  // namespace game
