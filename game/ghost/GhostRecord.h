#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// A run of the truck as poses on the countdown's clock, kRateHz a second, and its compact text
// form for the preference store. Positions are kept in kPositionStep metres and headings in
// kYawStep degrees; each sample after the first is three signed bytes of change, or an escape
// byte and the absolute pose when the truck was placed (a loading scene, a restart). A
// seven-minute run is about 6 KB of text. The text carries a checksum: a damaged, truncated or
// oversized one decodes to nothing.
class GhostRecord {
 public:
  static constexpr int kRateHz = 5;
  static constexpr float kPositionStep = 0.05f;  // m
  static constexpr float kYawStep = 0.5f;        // degrees
  // 20 minutes of samples, and the longest text a record may take in the store.
  static constexpr std::size_t kMaxPoses = 20 * 60 * kRateHz;
  static constexpr std::size_t kMaxText = 24 * 1024;

  struct Pose {
    float x = 0.0f, z = 0.0f;  // m
    float yaw_degrees = 0.0f;  // about +y, 0 facing -z
    // The truck was placed here (further than it can drive in a sample): the ghost jumps
    // rather than gliding from the pose before.
    bool placed = false;
  };

  // What the record is of (a mission's number, or the daily route's day yyyymmdd) and how long
  // the run took, whole seconds.
  std::uint32_t subject = 0;
  int seconds = 0;
  float height = 0.0f;  // m, the truck's ride height, the same for the whole run

  // Appends the next sample, rounded to the record's steps.
  void add(const Pose& p);
  const std::vector<Pose>& poses() const { return poses_; }
  // The pose `t` seconds into the run, between the samples either side (the heading the short
  // way round); the first or last sample outside the run.
  Pose at(double t) const;
  double duration() const;

  std::string encode() const;
  static std::optional<GhostRecord> decode(std::string_view text);
  // The text of the bytes of a record: its base64 after the bytes' checksum is appended, so a
  // fuzzer reaches the decoder past the checksum.
  static std::string seal(std::vector<std::uint8_t> bytes);

 private:
  std::vector<Pose> poses_;
};

}  // namespace game
