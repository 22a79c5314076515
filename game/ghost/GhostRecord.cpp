/*
 * Converts a run between a list of poses and base64 text. Each pose is rounded to whole steps as
 * it is added, so a record played from memory and one decoded from its own text give the same
 * poses. encode() writes a header, then each sample as a change or an absolute pose, and seal()
 * adds the checksum; decode() checks in the reverse order and gives up at the first test that
 * fails. A change to the byte layout has to be made in both and in kVersion, or stored texts are
 * misread.
 */
#include "game/ghost/GhostRecord.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr std::uint8_t kMagic0 = 'G', kMagic1 = 'h', kVersion = 1;
// Stands where a sample's dx byte would be to mark an absolute pose. Changes are held to
// -127..127, so no dx written can be mistaken for it.
constexpr std::int8_t kEscape = -128;
constexpr int kYawTurn = 720;  // kYawStep units in a full turn
constexpr std::size_t kHeader = 2 + 1 + 1 + 4 + 2 + 2 + 2;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

struct Quantised {
  int x, z, yaw;
};

int clamp16(long v) {
  return static_cast<int>(std::clamp<long>(v, -32767, 32767));
}

Quantised quantise(const GhostRecord::Pose& p) {
  // The double remainder below brings negative headings into 0..719: -90 degrees is -180 units,
  // -180 + 720 = 540, which reads back as 270 degrees.
  const long yaw = std::lround(p.yaw_degrees / GhostRecord::kYawStep);
  return {clamp16(std::lround(p.x / GhostRecord::kPositionStep)),
          clamp16(std::lround(p.z / GhostRecord::kPositionStep)),
          static_cast<int>(((yaw % kYawTurn) + kYawTurn) % kYawTurn)};
}

GhostRecord::Pose pose_of(const Quantised& q) {
  return {static_cast<float>(q.x) * GhostRecord::kPositionStep,
          static_cast<float>(q.z) * GhostRecord::kPositionStep,
          static_cast<float>(q.yaw) * GhostRecord::kYawStep};
}

// The change of heading the short way round, -360..359 units.
int yaw_change(int from, int to) {
  // After the remainder d is within -719..719, so one correction is enough: 710 to 10 gives -700,
  // then +20. Exactly half a turn comes out as -360 in either direction.
  int d = (to - from) % kYawTurn;
  if (d >= kYawTurn / 2) d -= kYawTurn;
  if (d < -kYawTurn / 2) d += kYawTurn;
  return d;
}

std::uint32_t fnv1a(const std::uint8_t* p, std::size_t n) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

void put16(std::vector<std::uint8_t>& b, int v) {
  const auto u = static_cast<std::uint16_t>(v);
  b.push_back(static_cast<std::uint8_t>(u & 0xff));
  b.push_back(static_cast<std::uint8_t>(u >> 8));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Sign-extends, so a caller that wants 0..65535 casts back: 40000 is read as -25536 and the cast
// to uint16_t restores it.
int get16s(const std::uint8_t* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}
std::uint32_t get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::string base64(const std::vector<std::uint8_t>& b) {
  std::string out;
  out.reserve((b.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < b.size(); i += 3) {
    const std::uint32_t n = static_cast<std::uint32_t>(b[i]) << 16 |
                            (i + 1 < b.size() ? static_cast<std::uint32_t>(b[i + 1]) << 8 : 0) |
                            (i + 2 < b.size() ? b[i + 2] : 0u);
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += i + 1 < b.size() ? kAlphabet[n >> 6 & 63] : '=';
    out += i + 2 < b.size() ? kAlphabet[n & 63] : '=';
  }
  return out;
}

// Takes '=' only in the last two places of the last group, with nothing but another '=' after it.
// Empty text gives an empty vector, which decode() then refuses as too short.
std::optional<std::vector<std::uint8_t>> unbase64(std::string_view t) {
  if (t.size() % 4 != 0) return std::nullopt;
  std::vector<std::uint8_t> out;
  out.reserve(t.size() / 4 * 3);
  for (std::size_t i = 0; i < t.size(); i += 4) {
    std::uint32_t n = 0;
    int pad = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = t[i + k];
      int v = -1;
      if (c >= 'A' && c <= 'Z')
        v = c - 'A';
      else if (c >= 'a' && c <= 'z')
        v = c - 'a' + 26;
      else if (c >= '0' && c <= '9')
        v = c - '0' + 52;
      else if (c == '+')
        v = 62;
      else if (c == '/')
        v = 63;
      else if (c == '=' && i + 4 == t.size() && k >= 2)
        v = 0, ++pad;
      if (v < 0 || (pad > 0 && c != '=')) return std::nullopt;
      n = n << 6 | static_cast<std::uint32_t>(v);
    }
    out.push_back(static_cast<std::uint8_t>(n >> 16));
    if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8 & 0xff));
    if (pad < 1) out.push_back(static_cast<std::uint8_t>(n & 0xff));
  }
  return out;
}

}  // namespace

namespace {
bool fits(const Quantised& a, const Quantised& b) {
  return std::abs(b.x - a.x) <= 127 && std::abs(b.z - a.z) <= 127 &&
         std::abs(yaw_change(a.yaw, b.yaw)) <= 127;
}
}  // namespace

// Works out placed itself and ignores the caller's; the first pose always counts as placed.
// Samples past kMaxPoses are dropped.
void GhostRecord::add(const Pose& p) {
  if (poses_.size() >= kMaxPoses) return;
  const Quantised q = quantise(p);
  Pose out = pose_of(q);
  out.placed = poses_.empty() || !fits(quantise(poses_.back()), q);
  poses_.push_back(out);
}

// n poses span n - 1 intervals: six poses last 1.0 s.
double GhostRecord::duration() const {
  return poses_.empty() ? 0.0 : static_cast<double>(poses_.size() - 1) / kRateHz;
}

GhostRecord::Pose GhostRecord::at(double t) const {
  if (poses_.empty()) return {};
  // At 5 poses a second, t = 0.5 gives f = 2.5, halfway from pose 2 to pose 3.
  const double f = std::clamp(t * kRateHz, 0.0, static_cast<double>(poses_.size() - 1));
  const auto i = static_cast<std::size_t>(f);
  if (i + 1 >= poses_.size()) return poses_.back();
  const auto u = static_cast<float>(f - static_cast<double>(i));
  const Pose& a = poses_[i];
  const Pose& b = poses_[i + 1];
  // Holds the old pose until the jump's own sample time.
  if (b.placed) return a;
  // The heading returned may pass 360 or fall below 0 degrees, since it is not wrapped again after
  // the short way is added.
  const int dyaw = yaw_change(quantise(a).yaw, quantise(b).yaw);
  return {a.x + (b.x - a.x) * u, a.z + (b.z - a.z) * u,
          a.yaw_degrees + static_cast<float>(dyaw) * kYawStep * u};
}

std::string GhostRecord::seal(std::vector<std::uint8_t> bytes) {
  // The sum is taken before put32 appends it, so it covers everything but itself.
  put32(bytes, fnv1a(bytes.data(), bytes.size()));
  return base64(bytes);
}

std::string GhostRecord::encode() const {
  std::vector<std::uint8_t> b{kMagic0, kMagic1, kVersion, static_cast<std::uint8_t>(kRateHz)};
  put32(b, subject);
  put16(b, std::clamp(seconds, 0, 65535));
  put16(b, clamp16(std::lround(height * 100.0f)));
  put16(b, static_cast<int>(poses_.size()));
  Quantised prev{};
  for (std::size_t i = 0; i < poses_.size(); ++i) {
    const Quantised q = quantise(poses_[i]);
    const int dx = q.x - prev.x, dz = q.z - prev.z, dyaw = yaw_change(prev.yaw, q.yaw);
    // The first sample has no pose to differ from, so it is written whole; decode() insists on
    // that.
    const bool small = i > 0 && !poses_[i].placed && std::abs(dx) <= 127 && std::abs(dz) <= 127 &&
                       std::abs(dyaw) <= 127;
    if (small) {
      b.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(dx)));
      b.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(dz)));
      b.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(dyaw)));
    } else {
      b.push_back(static_cast<std::uint8_t>(kEscape));
      put16(b, q.x);
      put16(b, q.z);
      put16(b, q.yaw);
    }
    prev = q;
  }
  return seal(std::move(b));
}

std::optional<GhostRecord> GhostRecord::decode(std::string_view text) {
  if (text.size() > kMaxText) return std::nullopt;
  const auto bytes = unbase64(text);
  if (!bytes || bytes->size() < kHeader + 4) return std::nullopt;
  const std::uint8_t* p = bytes->data();
  const std::size_t end = bytes->size() - 4;
  if (get32(p + end) != fnv1a(p, end)) return std::nullopt;
  // The rate must match because sample times are not stored: pose i is taken to be at i / kRateHz.
  if (p[0] != kMagic0 || p[1] != kMagic1 || p[2] != kVersion || p[3] != kRateHz)
    return std::nullopt;
  GhostRecord r;
  r.subject = get32(p + 4);
  r.seconds = static_cast<std::uint16_t>(get16s(p + 8));
  r.height = static_cast<float>(get16s(p + 10)) / 100.0f;
  const auto count = static_cast<std::size_t>(static_cast<std::uint16_t>(get16s(p + 12)));
  if (count > kMaxPoses) return std::nullopt;
  std::size_t at = kHeader;
  Quantised q{};
  for (std::size_t i = 0; i < count; ++i) {
    if (at >= end) return std::nullopt;
    const bool escaped = static_cast<std::int8_t>(p[at]) == kEscape;
    if (escaped) {
      if (at + 7 > end) return std::nullopt;
      q = {get16s(p + at + 1), get16s(p + at + 3), get16s(p + at + 5)};
      // -32768 is no position the encoder writes (it keeps to +-32767).
      if (q.yaw < 0 || q.yaw >= kYawTurn || q.x < -32767 || q.z < -32767) return std::nullopt;
      at += 7;
    } else {
      if (i == 0 || at + 3 > end) return std::nullopt;
      q.x += static_cast<std::int8_t>(p[at]);
      q.z += static_cast<std::int8_t>(p[at + 1]);
      q.yaw = ((q.yaw + static_cast<std::int8_t>(p[at + 2])) % kYawTurn + kYawTurn) % kYawTurn;
      if (std::abs(q.x) > 32767 || std::abs(q.z) > 32767) return std::nullopt;
      at += 3;
    }
    r.poses_.push_back(pose_of(q));
    // The escape byte is the flag's only trace in the text.
    r.poses_.back().placed = escaped;
  }
  // Bytes left over after the counted samples also make the text invalid.
  if (at != end) return std::nullopt;
  return r;
}

}  // namespace game
