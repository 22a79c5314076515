#pragma once

#include <string_view>

namespace game {

// The app store pages the menus open: this game's page, the developer page and the three
// promoted games. Addresses are built on the platform's configured store host; the platform
// opens only https addresses on that host and logs a refusal of anything else.
class StorePages {
 public:
  // The store's web host, the only one the platform is allowed to open (register_scenes sets it).
  static constexpr std::string_view kStoreHost = "play.google.com";
  static constexpr std::string_view kDetailsPath = "/store/apps/details";
  static constexpr std::string_view kDeveloperPath = "/store/apps/developer";
  static constexpr std::string_view kThisGame = "id=com.Vantrel.Skipwagon&hl=en";
  static constexpr std::string_view kDeveloper = "id=Orlenvik&hl=en";
  static constexpr std::string_view kPromotion1 = "id=com.Vantrel.Pellorum&hl=en";
  static constexpr std::string_view kPromotion2 = "id=com.Vantrel.Dravenkit&hl=en";
  static constexpr std::string_view kPromotion3 = "id=com.Vantrel.Mirsolent&hl=en";

  // Whether the platform opened the page; false without a platform.
  static bool Open(std::string_view path, std::string_view query);
};

}  // namespace game
