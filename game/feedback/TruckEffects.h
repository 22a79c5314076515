#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/ChaseCamera.h"

namespace engine {
class TruckController;
}

namespace game {

// What a driven truck shows of its driving, on the truck's root beside its controller: exhaust
// puffs that thicken with the throttle, dust from wheels off the road, skid marks under hard
// braking or sliding, brake and reversing lights, and on a hard crash sparks, a shake of the
// chase view and a vibration by the impact; a burst of litter when a bin tips into it. Only
// looks: nothing here changes play. The particles go to the scene's shared systems, whose
// pools are fixed, so driving allocates nothing.
class TruckEffects : public engine::Behaviour {
 public:
  // Speeds in km/h; a crash at kHardCrashKmh or faster throws sparks and shakes the view.
  static constexpr float kHardCrashKmh = 10.0f;
  static constexpr float kSkidBrakeKmh = 15.0f;  // hard braking above this leaves marks
  static constexpr float kSlideMps = 2.5f;       // sideways m/s that count as sliding
  static constexpr float kDustKmh = 4.0f;        // slower wheels off the road raise none

  engine::Ref<engine::ParticleSystem> exhaust{this, "exhaust", true};
  engine::Ref<engine::ParticleSystem> dust{this, "dust", true};
  engine::Ref<engine::ParticleSystem> sparks{this, "sparks", true};
  engine::Ref<engine::ParticleSystem> skids{this, "skids", true};
  engine::Ref<engine::ParticleSystem> litter{this, "litter", true};
  engine::Ref<engine::GameObject> brakeLights{this, "brakeLights", true};
  engine::Ref<engine::GameObject> reverseLights{this, "reverseLights", true};
  engine::Ref<engine::ChaseCamera> chaseCamera{this, "chaseCamera", true};
  // Whether a point (world, m) lies on a road surface; unset: everywhere is road.
  std::function<bool(const engine::Vec3&)> onRoad;

  // How often each look started (a crash's sparks, a skid, a light switched on) and whether it
  // shows now; names: exhaust, dust, sparks, skids, litter, shake, brake-lights,
  // reverse-lights. False for an unknown name.
  bool stats(std::string_view name, int& live, std::int64_t& started) const;

  void start() override;
  void on_enable() override;
  void on_disable() override;
  void on_trigger_enter(engine::Component& other) override;
  void late_update() override;

 private:
  void BinTipped();
  void set_lights(bool brake, bool reverse);
  float random01();
  engine::Vec3 jitter(float spread);
  engine::Vec3 local_point(const engine::Vec3& p) const;

  engine::TruckController* controller_ = nullptr;
  float exhaust_due_ = 0.0f;  // puffs owed, carried between frames
  float dust_due_ = 0.0f;
  // Rear wheels' last marks, for spacing the next; invalid after the truck is moved by script.
  engine::Vec3 last_mark_[2]{};
  bool marking_[2] = {false, false};
  double last_crash_ = -1e9;  // s of game time
  std::uint32_t seed_ = 0x2545F491u;
  std::int64_t sparks_started_ = 0, skids_started_ = 0, litter_started_ = 0;
  std::int64_t brake_started_ = 0, reverse_started_ = 0;
  bool brake_on_ = false, reverse_on_ = false;
  bool skidding_ = false;
  engine::Event<>::Id tip_id_ = 0;
};

}  // namespace game
