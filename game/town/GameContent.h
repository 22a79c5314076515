#pragma once

#include <string>
#include <vector>

#include "engine/content/ContentNode.h"
#include "engine/core/Math.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/models/TruckModel.h"
#include "game/town/TownLayout.h"

namespace game {

// Everything the scene builders read from content/: the town, the ten missions and the three
// trucks, checked as they are read so a broken file is reported with its file and path and the
// game never starts half set up.
class GameContent {
 public:
  struct Pose {
    engine::Vec3 position;
    float yaw_degrees;  // about +Y; 0 faces −Z
  };
  struct Stop {
    enum class Kind { Collect, Dispose };
    Kind kind;
    TownLayout::KerbSpot spot;
    int bags;  // garbage items in the bin (collection points)
    std::string objective;
  };
  struct Mission {
    Pose start;
    std::vector<std::string> briefing;  // mission 1 has two pages, the others one
    std::vector<Stop> stops;            // visiting order; the last is the disposal site
  };
  // Every colour a truck shows comes from here: the model is painted in `look.paint`
  // ("colour" in the file), the guidance arrow over it in `arrow_colour` and its minimap icon in
  // `icon_colour`.
  struct Truck {
    std::string name;
    game::TruckLook look;  // "model": "rear_loader", "side_loader" or "front_loader"
    engine::Color arrow_colour;
    engine::Color icon_colour;
    engine::VehicleSettings tuning;
  };

  // Reads town.json, missions.json and trucks.json from `dir`; throws engine::ContentError.
  static GameContent load(const std::string& dir);
  static GameContent from_nodes(const engine::ContentNode& town,
                                const engine::ContentNode& missions,
                                const engine::ContentNode& trucks);
  // The content folder shipped with the game: content/ in the data folder (engine::DataRoot),
  // or $SKIPWAGON_CONTENT, which replaces only the content; empty when there is no data folder
  // (missing_data_message() then says where the programs looked).
  static std::string default_dir();
  static std::string missing_data_message();

  const TownLayout& town() const { return town_; }
  const std::vector<Mission>& missions() const { return missions_; }
  const std::vector<Truck>& trucks() const { return trucks_; }
  const TownLayout::KerbSpot& disposal_site() const { return disposal_; }

 private:
  TownLayout town_;
  TownLayout::KerbSpot disposal_{};
  std::vector<Mission> missions_;
  std::vector<Truck> trucks_;
};

}  // namespace game
