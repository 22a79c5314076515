/*
 * Turns the truck's driving state into lights, particles, skid marks, camera shake and crash
 * vibration. Each late_update reads the controller's speed, input and wheels and feeds the
 * exhaust, dust and skid pools, while crashes come through on_trigger_enter and litter through the
 * binTipped event. start has to find the controller first, or the driving and crash effects do
 * nothing; litter needs only its own particle system. All random values come from the one seed_,
 * so adding or removing a draw changes those after it.
 */
#include "game/feedback/TruckEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicle/TruckController.h"
#include "game/core/FeedbackEvents.h"
#include "game/feedback/Haptics.h"

namespace game {

using engine::Color;
using engine::Particle;
using engine::Vec3;

namespace {

// Truck-local places (the root's frame: x right, y up, the rear towards +z), metres.
constexpr Vec3 kTailpipe{-0.75f, 0.55f, 4.1f};
// A bumper's corner on the right; mirrored (x negated) for the left.
constexpr Vec3 kFrontCorner{1.2f, 1.4f, -4.5f};
constexpr Vec3 kRearCorner{1.2f, 1.4f, 4.2f};
constexpr Vec3 kHopperTop{0.0f, 3.6f, 3.2f};
constexpr float kMarkSpacing = 0.45f;  // m between skid marks' centres
constexpr float kMarkLift = 0.035f;    // m above the ground, clear of the road's surface
constexpr double kCrashGap = 0.4;      // s: one crash's several contacts make one jolt

const Color kLitterColors[] = {
    {0.92f, 0.92f, 0.88f, 1.0f},  // paper
    {0.25f, 0.55f, 0.25f, 1.0f},  // a green bottle
    {0.62f, 0.45f, 0.26f, 1.0f},  // cardboard
    {0.25f, 0.45f, 0.80f, 1.0f},  // a blue wrapper
};

}  // namespace

void TruckEffects::start() {
  controller_ = game_object().get_component<engine::TruckController>();
}

void TruckEffects::on_enable() {
  tip_id_ = FeedbackEvents::binTipped.add_fn(this, [this] { BinTipped(); });
}

void TruckEffects::on_disable() {
  FeedbackEvents::binTipped.remove_id(tip_id_);
  set_lights(false, false);
  // Without this, the first mark after enabling again would stretch from the place where the last
  // skid ended.
  marking_[0] = marking_[1] = false;
}

float TruckEffects::random01() {
  // xorshift32: the same run draws the same puffs, so the headless game stays repeatable.
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result runs from 0 to
  // just under 1. A seed_ of 0 would stay 0 through the shifts.
  return static_cast<float>(seed_ >> 8) * (1.0f / 16777216.0f);
}

// Each axis stays within plus or minus spread: a draw of 0.75 with spread 0.4 gives 0.25 * 0.8 =
// 0.2 m.
Vec3 TruckEffects::jitter(float spread) {
  return Vec3(random01() - 0.5f, random01() - 0.5f, random01() - 0.5f) * (2.0f * spread);
}

Vec3 TruckEffects::local_point(const Vec3& p) const {
  return transform().position() + transform().rotation() * p;
}

// Counts a light only when it goes from off to on, so one long braking adds one. The counts run
// even when no light objects are assigned.
void TruckEffects::set_lights(bool brake, bool reverse) {
  if (brake && !brake_on_) ++brake_started_;
  if (reverse && !reverse_on_) ++reverse_started_;
  brake_on_ = brake;
  reverse_on_ = reverse;
  if (brakeLights && brakeLights->active_self() != brake) brakeLights->set_active(brake);
  if (reverseLights && reverseLights->active_self() != reverse) reverseLights->set_active(reverse);
}

void TruckEffects::late_update() {
  if (!controller_) return;
  const float dt = static_cast<float>(engine::Time::delta());
  if (dt <= 0.0f) return;
  const engine::RigidBody* body = controller_->body();
  // Held by script (loading, unloading): no driving to show.
  const bool held = !body || body->is_kinematic() || !controller_->enabled();
  const float kmh = controller_->speed_kmh();
  const engine::DriverInput& in = controller_->input();
  const float still = engine::TruckController::kStandstillKmh;
  // The handbrake lights the brake lights even at a standstill, the foot brake only while rolling
  // forwards faster than kStandstillKmh.
  set_lights(!held && ((in.brake > 0.05f && kmh > still) || in.handbrake),
             !held && (controller_->reversing() || kmh < -still));
  // held covers a missing body too, so the code below this return may use body without a null
  // test.
  if (held) {
    marking_[0] = marking_[1] = false;
    skidding_ = false;
    return;
  }
  const engine::Transform& t = transform();
  const engine::Quat turn = t.rotation();
  const Vec3 back = turn * Vec3(0, 0, 1);

  if (exhaust && controller_->engine_running()) {
    // The fraction of a puff left over carries to later frames, which keeps the rate independent
    // of the frame rate: 3 a second with no throttle and 25 at throttle 1, or about 0.42 a frame
    // at 60 frames a second.
    exhaust_due_ += dt * (3.0f + 22.0f * in.throttle);
    while (exhaust_due_ >= 1.0f) {
      exhaust_due_ -= 1.0f;
      Particle& p = exhaust->pool().emit();
      p.position = local_point(kTailpipe) + jitter(0.05f);
      p.velocity = back * (1.2f + 1.5f * in.throttle) + Vec3(0, 0.5f, 0) + jitter(0.3f);
      p.gravity = -0.8f;
      p.drag = 1.2f;
      p.life = 0.9f + 0.6f * in.throttle + 0.2f * random01();
      p.size_start = 0.12f;
      p.size_end = 0.55f + 0.35f * in.throttle;
      const float grey = 0.55f + 0.1f * random01() - 0.15f * in.throttle;
      p.color = {grey, grey, grey * 1.04f, 0.18f + 0.27f * in.throttle};
      p.fade_in = 0.1f;
    }
  }

  // The wheels: dust off the road, and the rear ones' marks when braking hard or sliding.
  const auto& wheels = controller_->settings().wheels;
  const float radius = wheels.empty() ? 0.5f : wheels.front().radius;
  const float sideways = std::abs(glm::dot(body->velocity(), turn * Vec3(1, 0, 0)));
  // The foot brake counts only when moving forwards, the handbrake in both directions, and a
  // sideways slide needs no brake at all.
  const bool skid = (in.brake > 0.6f && kmh > kSkidBrakeKmh) ||
                    (in.handbrake && std::abs(kmh) > kSkidBrakeKmh) || sideways > kSlideMps;
  if (skid && !skidding_) ++skids_started_;
  skidding_ = skid;
  int rear[2] = {-1, -1};
  float rear_z[2] = {0.0f, 0.0f};
  const Vec3 origin = t.position();
  const engine::Quat back_turn = glm::inverse(turn);
  for (int i = 0; i < controller_->wheel_count(); ++i) {
    const Vec3 w = controller_->wheel_position(i);
    const Vec3 local = back_turn * (w - origin);
    const int side = local.x < 0.0f ? 0 : 1;
    // Keeps the rearmost wheel of each side, 0 for left and 1 for right. rear_z starts at 0, so a
    // wheel level with the root's origin or ahead of it is not taken, and a side without a rear
    // wheel keeps -1.
    if (local.z > rear_z[side]) {
      rear_z[side] = local.z;
      rear[side] = i;
    }
    // The rear wheels are picked before this test, so a truck with no dust system, or one slower
    // than kDustKmh, can still leave marks.
    if (!dust || !onRoad || !controller_->wheel_on_ground(i) || std::abs(kmh) < kDustKmh) continue;
    const Vec3 ground = w - Vec3(0, radius * 0.85f, 0);
    if (onRoad(ground)) continue;
    // All the wheels add to one counter, so more wheels off the road raise more dust: a wheel at
    // 40 km/h adds 14 puffs a second.
    dust_due_ += dt * std::abs(kmh) * 0.35f;
    while (dust_due_ >= 1.0f) {
      dust_due_ -= 1.0f;
      Particle& p = dust->pool().emit();
      p.position = ground + jitter(0.2f);
      p.velocity = back * (0.4f + std::abs(kmh) * 0.03f) + Vec3(0, 1.0f, 0) + jitter(0.8f);
      p.gravity = 0.4f;
      p.drag = 1.6f;
      p.life = 1.0f + 0.5f * random01();
      p.size_start = 0.25f;
      p.size_end = 1.2f;
      p.color = {0.74f, 0.64f, 0.48f, 0.60f};
      p.fade_in = 0.15f;
    }
  }
  for (int s = 0; s < 2; ++s) {
    // A side whose wheel lifts off ends its own line of marks, while the other side can go on.
    if (!skids || !skid || rear[s] < 0 || !controller_->wheel_on_ground(rear[s])) {
      marking_[s] = false;
      continue;
    }
    Vec3 at = controller_->wheel_position(rear[s]);
    at.y -= radius - kMarkLift;
    // A mark needs two ends, so the first frame of a skid only stores its starting point.
    if (!marking_[s]) {
      marking_[s] = true;
      last_mark_[s] = at;
      continue;
    }
    Vec3 step = at - last_mark_[s];
    step.y = 0.0f;
    // last_mark_ stays put until the wheel has gone far enough, so short steps add up. At 0.25 m a
    // frame, every second frame leaves a mark, for a step of 0.5 m.
    if (glm::length(step) < kMarkSpacing) continue;
    Particle& p = skids->pool().emit();
    p.position = (at + last_mark_[s]) * 0.5f;
    // A little longer than the spacing, so the marks join into a line.
    p.axis = step * 0.6f;
    p.size_start = p.size_end = 0.17f;
    p.life = 8.0f;
    p.color = {0.05f, 0.05f, 0.05f, 0.6f};
    last_mark_[s] = at;
  }
}

void TruckEffects::on_trigger_enter(engine::Component& other) {
  if (!controller_ || !other.game_object().compare_tag("HitAble")) return;
  const engine::RigidBody* body = controller_->body();
  if (!body || body->is_kinematic()) return;
  const double now = engine::Time::time();
  if (now - last_crash_ < kCrashGap) return;
  const float signed_kmh = controller_->speed_kmh();
  const float kmh = std::abs(signed_kmh);
  if (kmh < engine::TruckController::kStandstillKmh) return;
  // Set only after the speed test, so a contact at a standstill does not use up kCrashGap and hide
  // a real crash just after it.
  last_crash_ = now;
  // 0 for a nudge, 1 at 40 km/h and faster.
  const float impact = std::clamp((kmh - 1.0f) / 39.0f, 0.0f, 1.0f);
  Haptics::pulse(Haptics::Kind::Crash, impact);
  if (kmh < kHardCrashKmh) return;
  // Stronger impacts shake both harder and longer: impact 1 passes 0.36 and 0.55, impact 0.5
  // passes 0.21 and 0.40.
  if (chaseCamera) chaseCamera->shake(0.06f + 0.30f * impact, 0.25f + 0.30f * impact);
  if (!sparks) return;
  ++sparks_started_;
  // Where it struck: the bumper's corner on the obstacle's side (a building's origin may be far
  // off, but it lies on the side the truck ran into). From there they fly up and out, over
  // the truck's roof, so the chase view behind sees them.
  const bool ahead = signed_kmh >= 0.0f;
  // In the truck's own frame the sign of x tells the obstacle's side, whichever way the truck
  // faces.
  const Vec3 to_other = glm::inverse(transform().rotation()) *
                        (other.game_object().transform().position() - transform().position());
  Vec3 corner = ahead ? kFrontCorner : kRearCorner;
  // Turning into it names the side best; driving straight, where the obstacle lies.
  const float steer = controller_->steering_degrees();
  // Example: steering at -10 degrees picks the left corner, x = -1.2, even if the obstacle's
  // origin lies at x = 3.
  if (std::abs(steer) > 2.0f ? steer < 0.0f : to_other.x < 0.0f) corner.x = -corner.x;
  const Vec3 at = local_point(corner);
  const engine::Quat turn = transform().rotation();
  // Points away from the truck, out from the struck side and beyond the struck bumper: -z at the
  // front, +z at the rear.
  const Vec3 out = turn * Vec3(corner.x > 0.0f ? 1.0f : -1.0f, 0, ahead ? -0.6f : 0.6f);
  // From 30 sparks up to 90, with 60 at impact 0.5.
  const int n = 30 + static_cast<int>(60.0f * impact);
  for (int k = 0; k < n; ++k) {
    Particle& p = sparks->pool().emit();
    p.position = at + jitter(0.4f);
    p.velocity = out * (1.0f + 3.0f * random01()) + Vec3(0, 5.0f + 4.0f * random01(), 0) +
                 turn * Vec3(0, 0, 2.0f * random01()) + jitter(2.5f);
    p.gravity = 9.8f;
    p.drag = 0.4f;
    p.life = 0.5f + 0.5f * random01();
    p.size_start = 0.26f;
    p.size_end = 0.08f;
    p.color = {1.0f, 0.75f + 0.25f * random01(), 0.25f, 1.0f};
  }
}

void TruckEffects::BinTipped() {
  // There is no test for a held truck here, since the bin is tipped during loading, when
  // late_update stops before its particles.
  if (!litter) return;
  ++litter_started_;
  const Vec3 at = local_point(kHopperTop);
  const Vec3 back = transform().rotation() * Vec3(0, 0, 1);
  for (int k = 0; k < 36; ++k) {
    Particle& p = litter->pool().emit();
    p.position = at + jitter(0.5f);
    p.velocity = Vec3(0, 2.5f + 2.0f * random01(), 0) + back * (0.5f * random01()) + jitter(1.6f);
    p.gravity = 9.8f;
    p.drag = 0.4f;
    p.life = 1.0f + 0.6f * random01();
    p.size_start = p.size_end = 0.10f + 0.06f * random01();
    // The 36 pieces hold nine of each colour. The 4 has to match the length of kLitterColors.
    p.color = kLitterColors[k % 4];
  }
}

// An unknown name returns false and leaves live and started untouched; a known one whose system is
// not assigned reports 0 live. For exhaust and dust, started counts single particles, but for
// sparks, skids and litter it counts whole bursts or skids.
bool TruckEffects::stats(std::string_view name, int& live, std::int64_t& started) const {
  auto pool = [&](const engine::Ref<engine::ParticleSystem>& s, std::int64_t count) {
    live = s ? static_cast<int>(s->pool().live()) : 0;
    started = count;
    return true;
  };
  if (name == "exhaust")
    return pool(exhaust, exhaust ? static_cast<std::int64_t>(exhaust->pool().emitted()) : 0);
  if (name == "dust")
    return pool(dust, dust ? static_cast<std::int64_t>(dust->pool().emitted()) : 0);
  if (name == "sparks") return pool(sparks, sparks_started_);
  if (name == "skids") return pool(skids, skids_started_);
  if (name == "litter") return pool(litter, litter_started_);
  if (name == "shake") {
    live = chaseCamera && chaseCamera->shake_amplitude() > 0.0f ? 1 : 0;
    started = chaseCamera ? chaseCamera->shakes_started() : 0;
    return true;
  }
  if (name == "brake-lights") {
    live = brake_on_ ? 1 : 0;
    started = brake_started_;
    return true;
  }
  if (name == "reverse-lights") {
    live = reverse_on_ ? 1 : 0;
    started = reverse_started_;
    return true;
  }
  return false;
}

}  // namespace game
