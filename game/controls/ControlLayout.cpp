/*
 * Turns the player's saved moves, sizes and mirror flag into rectangles for the driving controls,
 * and judges whether the result can be played. Adjustments are kept in right-handed terms, so
 * placing a control picks its right-handed source, applies the adjustment, flips it when mirrored,
 * then clamps it into the parent. The conflict checks measure those final rectangles, which lets a
 * far-off stored move still count as usable once pulled in. An edit is therefore a change of the
 * stored adjustment, a settle against the real parent, a usability check and then a save as text.
 */
#include "game/controls/ControlLayout.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"

namespace game {

namespace {

using engine::Vec2;

// The HUD's bottom row on the 1920×1080 reference: the steering (buttons, or the wheel or the
// joystick in their place) at the bottom left; the accelerator in the bottom right corner under
// the right thumb (its centre 150 units, 60 CSS px on a 844×390 phone, from the edge), the brake
// beside it and the horn above the brake, each 60 units from the next so a sliding thumb stops
// on the one it meant.
const std::array<ControlLayout::Place, ControlLayout::kCount> kDefaults = {{
    {{0, 1}, {40, -40}, {200, 200}},     // SteerLeft
    {{0, 1}, {280, -40}, {200, 200}},    // SteerRight
    {{1, 1}, {-50, -40}, {200, 300}},    // Accelerate
    {{1, 1}, {-310, -40}, {200, 200}},   // Brake
    {{0, 1}, {40, -40}, {380, 380}},     // SteeringWheel
    {{0, 1}, {40, -40}, {360, 360}},     // Joystick
    {{1, 1}, {-340, -300}, {200, 140}},  // Horn
}};

// Under the health and fuel boxes (which end 260 units from the top).
const ControlLayout::Place kMinimap{{1, 0}, {-30, 285}, {280, 280}};

// The anchor fraction is applied twice, to the parent to find the pivot and to the size to step
// back to the top-left corner. Accelerate on 1920×1080 has its pivot at (1870, 1040), so its
// rectangle starts at (1670, 740).
engine::Rect rect_of(const ControlLayout::Place& p, Vec2 parent) {
  const Vec2 pivot = p.anchor * parent + p.offset;
  return {pivot.x - p.anchor.x * p.size.x, pivot.y - p.anchor.y * p.size.y, p.size.x, p.size.y};
}

// The larger of the two axis separations, so rectangles apart on one axis alone still count as
// apart. The default steering buttons give dx 40 and dy -200, hence 40.
float gap(const engine::Rect& a, const engine::Rect& b) {
  const float dx = std::max(b.x - (a.x + a.w), a.x - (b.x + b.w));
  const float dy = std::max(b.y - (a.y + a.h), a.y - (b.y + b.h));
  return std::max(dx, dy);  // < 0: they overlap
}

bool valid(int control) {
  return control >= 0 && control < ControlLayout::kCount;
}

std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  // Runs one past the end so that the last piece is emitted too; empty text gives one empty piece.
  // The pieces point into s and must not outlive it.
  for (std::size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || s[i] == sep) {
      out.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  return out;
}

// std::from_chars for floating point is missing from the web build's standard library; the
// game never changes the C locale, so strtof reads "0.5" the same everywhere.
bool number(std::string_view s, float& out) {
  // strtof skips leading blanks by itself, so they are refused here; the end check below refuses
  // trailing characters, and isfinite refuses "inf" and "nan", which strtof accepts.
  if (s.empty() || std::isspace(static_cast<unsigned char>(s.front()))) return false;
  const std::string text(s);
  char* end = nullptr;
  errno = 0;
  out = std::strtof(text.c_str(), &end);
  return errno == 0 && end == text.c_str() + text.size() && std::isfinite(out);
}

}  // namespace

const ControlLayout::Place& ControlLayout::default_place(int control) {
  return kDefaults.at(static_cast<std::size_t>(control));
}

int ControlLayout::find(std::string_view name) {
  for (int c = 0; c < kCount; ++c)
    if (name == kNames[static_cast<std::size_t>(c)]) return c;
  return -1;
}

bool ControlLayout::shown(int control, engine::SteeringScheme scheme) {
  using engine::SteeringScheme;
  switch (control) {
    case SteerLeft:
    case SteerRight:
      return scheme == SteeringScheme::TouchButtons;
    case SteeringWheel:
      return scheme == SteeringScheme::SteeringWheel;
    case Joystick:
      return scheme == SteeringScheme::Joystick;
    case Accelerate:
    case Brake:
      return scheme != SteeringScheme::Joystick;
    case Horn:
      return true;
    // A scheme without a case above shows just the pedals and the horn.
    default:
      return false;
  }
}

// Lets alternatives share a spot: the wheel and the left button both start 40 units from the
// corner, but no scheme shows both, so that overlap is no conflict.
bool ControlLayout::shown_together(int a, int b) {
  for (int s = 0; s < 4; ++s) {
    const auto scheme = static_cast<engine::SteeringScheme>(s);
    if (shown(a, scheme) && shown(b, scheme)) return true;
  }
  return false;
}

const ControlLayout::Place& ControlLayout::minimap_place() {
  return kMinimap;
}

float ControlLayout::min_scale(int control) {
  const Vec2 size = kDefaults.at(static_cast<std::size_t>(control)).size;
  // The shorter side decides: the horn, 140 high, may shrink to 128 / 140, about 0.91, while the
  // wheel at 380 gets down to kMinScale.
  return std::max(kMinScale, kMinSide / std::min(size.x, size.y));
}

int ControlLayout::source(int control) const {
  if (!mirrored_) return control;
  if (control == SteerLeft) return SteerRight;
  if (control == SteerRight) return SteerLeft;
  return control;
}

// Mirroring has to come after the move, which is stored right-handed, and the clamp after both, as
// it needs the final anchor and size.
ControlLayout::Place ControlLayout::place(int control, Vec2 parent_size) const {
  Place p = default_place(source(control));
  const Adjust& a = adjust(control);
  p.offset += a.move;
  p.size *= a.scale;
  if (mirrored_) {
    p.anchor.x = 1.0f - p.anchor.x;
    p.offset.x = -p.offset.x;
  }
  // The pivot is the anchor's point of the control: keep the whole rectangle in the parent,
  // below the HUD's top row.
  for (int k = 0; k < 2; ++k) {
    // lo and hi are the offsets that put the control against the near and far edges. For the horn
    // on a 1080 high parent they are -940 and 0, and the top band raises the lower limit to -640,
    // which puts its top edge at 300. The band shrinks when the parent has less room to spare,
    // keeping the clamp's limits in order; a control larger than the parent is pinned to the near
    // edge.
    const float lo = p.anchor[k] * p.size[k] - p.anchor[k] * parent_size[k];
    const float hi = parent_size[k] - p.size[k] + lo;
    const float top = k == 1 ? std::min(kTopBand, std::max(0.0f, hi - lo)) : 0.0f;
    p.offset[k] = hi < lo ? lo : std::clamp(p.offset[k], lo + top, hi);
  }
  return p;
}

engine::Rect ControlLayout::rect(int control, Vec2 parent_size) const {
  return rect_of(place(control, parent_size), parent_size);
}

engine::Rect ControlLayout::minimap_rect(Vec2 parent_size) const {
  Place p = kMinimap;
  if (mirrored_) {
    p.anchor.x = 1.0f - p.anchor.x;
    p.offset.x = -p.offset.x;
  }
  return rect_of(p, parent_size);
}

std::vector<std::string> ControlLayout::conflicts(Vec2 parent_size) const {
  std::vector<std::string> out;
  const engine::Rect map = minimap_rect(parent_size);
  for (int a = 0; a < kCount; ++a) {
    const engine::Rect ra = rect(a, parent_size);
    const std::string name = kNames[static_cast<std::size_t>(a)];
    // Checked for every control, whatever the scheme. On the 1664×960 canvas the default horn ends
    // at x 1324 and the map begins at 1354, a gap of 30, so moving the defaults there leaves only
    // 6 units to spare.
    if (gap(ra, map) < kGap) out.push_back(name + " is on the minimap");
    for (int b = a + 1; b < kCount; ++b) {
      if (!shown_together(a, b)) continue;
      const float g = gap(ra, rect(b, parent_size));
      if (g < kGap)
        out.push_back(name + (g < 0 ? " covers " : " is too close to ") +
                      kNames[static_cast<std::size_t>(b)]);
    }
  }
  return out;
}

bool ControlLayout::usable(Vec2 parent_size) const {
  return conflicts(parent_size).empty() && usable_everywhere();
}

bool ControlLayout::usable_everywhere() const {
  for (Vec2 canvas : kCanvases)
    if (!conflicts(canvas).empty()) return false;
  return true;
}

void ControlLayout::move(int control, Vec2 by) {
  if (!valid(control)) return;
  if (mirrored_) by.x = -by.x;
  // No limit is applied here; settle() brings the stored move back to what is visible.
  adjust_[static_cast<std::size_t>(source(control))].move += by;
}

void ControlLayout::resize(int control, float factor) {
  // Written as !(factor > 0) so that NaN is refused along with zero and negatives.
  if (!valid(control) || !(factor > 0.0f) || !std::isfinite(factor)) return;
  float& s = adjust_[static_cast<std::size_t>(source(control))].scale;
  s = std::clamp(s * factor, min_scale(source(control)), kMaxScale);
}

void ControlLayout::settle(int control, Vec2 parent_size) {
  if (!valid(control)) return;
  const Place p = place(control, parent_size);
  const float seen_x = mirrored_ ? -p.offset.x : p.offset.x;
  // Works backwards from the clamped place: unflip the offset, then subtract the default. A horn
  // dragged 500 down would have offset 200, is clamped to 0, and so stores a move of 300.
  adjust_[static_cast<std::size_t>(source(control))].move =
      Vec2(seen_x, p.offset.y) - default_place(source(control)).offset;
}

bool ControlLayout::is_default() const {
  return encode().empty();
}

std::string ControlLayout::encode() const {
  std::string out;
  auto add = [&](const std::string& item) {
    if (!out.empty()) out += ";";
    out += item;
  };
  if (mirrored_) add("mirror=1");
  for (int c = 0; c < kCount; ++c) {
    const Adjust& a = adjust_[static_cast<std::size_t>(c)];
    // Entries go out by right-handed control, not through source(), so toggling the mirror leaves
    // them unchanged. %g keeps six significant digits, so a reloaded value can differ slightly.
    if (a.move == Vec2(0.0f) && a.scale == 1.0f) continue;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s=%g,%g,%g", kNames[static_cast<std::size_t>(c)],
                  static_cast<double>(a.move.x), static_cast<double>(a.move.y),
                  static_cast<double>(a.scale));
    add(buf);
  }
  return out;
}

ControlLayout ControlLayout::decode(std::string_view text) {
  ControlLayout l;
  for (std::string_view item : split(text, ';')) {
    const auto eq = item.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = item.substr(0, eq), value = item.substr(eq + 1);
    if (key == "mirror") {
      l.mirrored_ = value == "1";
      continue;
    }
    const int c = find(key);
    const auto parts = split(value, ',');
    float x, y, s;
    // The short-circuit order matters: parts is indexed only once its size is known, and x, y and
    // s are read only after all three parsed. A bad item is skipped alone; of repeated ones the
    // last good one wins.
    if (c < 0 || parts.size() != 3 || !number(parts[0], x) || !number(parts[1], y) ||
        !number(parts[2], s))
      continue;
    // A hand-edited value far off screen is pulled back when the layout is placed.
    l.adjust_[static_cast<std::size_t>(c)] = {{x, y}, std::clamp(s, min_scale(c), kMaxScale)};
  }
  return l;
}

// Without an open store this yields the default. A rejected layout stays in the store until the
// caller saves the replacement.
ControlLayout ControlLayout::load(bool* replaced) {
  const engine::Prefs* prefs = engine::Prefs::current();
  ControlLayout l = prefs ? decode(prefs->get_string(kPrefKey)) : ControlLayout();
  const bool bad = !l.usable_everywhere();
  if (replaced) *replaced = bad;
  return bad ? ControlLayout() : l;
}

void ControlLayout::save() const {
  if (engine::Prefs* prefs = engine::Prefs::current()) prefs->set_string(kPrefKey, encode());
}

}  // namespace game
