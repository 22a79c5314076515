/*
 * Turns the UI's draw list, or single calls from other code, into textured quads collected by one
 * batch. The constructor packs white shapes computed from distance functions; pictures are then
 * found by id in sprites_, and the colour given with a quad tints them. draw() opens a frame with
 * begin(), paints the visible graphics as sliders, texts, sprites or plain rectangles, and closes
 * it with end(). Texts pass through laid_out(), which keeps glyph positions between frames. The
 * frame counter ties these together: begin() advances it, laid_out() stamps it on layouts, and
 * end() uses the stamps to drop stale ones.
 */
#include "engine/gl/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gl/GlTextures.h"
#include "engine/platform/DataRoot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Tests by opening, so a file that exists but cannot be read counts as missing.
bool file_exists(const std::string& path) {
  return std::ifstream(path).good();
}

// A white shape with antialiased edges drawn from a signed distance in pixels.
template <class F>
std::vector<std::uint8_t> shape(int w, int h, F&& distance) {
  // Colour stays white even where alpha ends up zero, so filtering across an edge mixes no dark
  // fringe in.
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4), 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float d = distance(x + 0.5f, y + 0.5f);
      // Alpha falls over one pixel around the edge: distance -0.5 or less gives 255, 0 gives 127,
      // 0.5 or more gives 0.
      px[static_cast<std::size_t>((y * w + x) * 4 + 3)] =
          static_cast<std::uint8_t>(std::clamp(0.5f - d, 0.0f, 1.0f) * 255.0f);
    }
  return px;
}

}  // namespace

UiRenderer::UiRenderer(GlTextures& textures, int& draw_counter)
    : textures_(textures), batch_(draw_counter) {
  const std::filesystem::path fonts = DataRoot::get() / "fonts";
  const std::string regular = (fonts / kDefaultFont).string();
  // An empty root would make the path relative to the working directory, hence the first test. The
  // bold file is not tested here because load_fonts() has a fallback for it.
  if (!DataRoot::get().empty() && file_exists(regular))
    load_fonts(regular, (fonts / kDefaultBoldFont).string());
  else
    Log::once(LogLevel::Warning, "ui-fonts",
              "no fonts in " + fonts.string() + ": texts are not drawn");
  builtin_sprites();
}

UiRenderer::~UiRenderer() = default;

// The result speaks for the regular face alone; a missing bold file is replaced by the regular
// one, so bold texts still draw.
bool UiRenderer::load_fonts(const std::string& regular, const std::string& bold) {
  const bool ok = regular_.load(regular, "regular");
  if (!bold_.load(bold, "bold")) bold_.load(regular, "bold");
  return ok;
}

void UiRenderer::builtin_sprites() {
  {
    // Plain rectangles: the middle of a white block on the sprites' page, so they join the
    // sprites' draw calls.
    const std::vector<std::uint8_t> white(4 * 4 * 4, 255);
    const GlTextures::Packed p = textures_.pack_rgba(4, 4, white.data());
    white_page_ = p.page;
    // The centre of the 4 x 4 block has two white texels on each side, so filtering does not reach
    // the neighbouring pictures.
    white_uv_ = p.uv(2.0f, 2.0f);
  }
  {
    const int n = 64;
    const float r = 16.0f;
    auto px = shape(n, n, [&](float x, float y) {
      // Distance to an inner square reaching 16 from the centre, less the corner radius. At the
      // corner texel (0.5, 0.5) both parts are 15.5, giving about 5.9: clear. Halfway along a side
      // one part is 0, giving -0.5: opaque.
      const float qx = std::max(std::abs(x - n * 0.5f) - (n * 0.5f - r), 0.0f);
      const float qy = std::max(std::abs(y - n * 0.5f) - (n * 0.5f - r), 0.0f);
      return std::sqrt(qx * qx + qy * qy) - r;
    });
    // The 20-texel border exceeds the 16-texel radius, so the curves lie wholly in the corners
    // that do not stretch.
    add_sprite("ui/rounded", n, n, px.data(), {20, 20, 20, 20});
    // The same shape hollow: a frame drawn over something else (the minimap).
    auto frame = shape(n, n, [&](float x, float y) {
      const float qx = std::max(std::abs(x - n * 0.5f) - (n * 0.5f - r), 0.0f);
      const float qy = std::max(std::abs(y - n * 0.5f) - (n * 0.5f - r), 0.0f);
      // Zero at distances 0 and -10, so the frame is a band ten texels wide just inside the
      // panel's outline.
      return std::abs(std::sqrt(qx * qx + qy * qy) - r + 5.0f) - 5.0f;
    });
    add_sprite("ui/frame", n, n, frame.data(), {20, 20, 20, 20});
  }
  {
    const int n = 128;
    auto disc = shape(n, n, [&](float x, float y) {
      // The radius is 63, not 64, which leaves a texel for the soft edge.
      return std::hypot(x - n * 0.5f, y - n * 0.5f) - (n * 0.5f - 1.0f);
    });
    add_sprite("ui/circle", n, n, disc.data(), {0, 0, 0, 0});
    auto ring = shape(n, n, [&](float x, float y) {
      // A band 6 texels either side of radius 57, so from 51 to 63, with the same outer edge as
      // the disc.
      return std::abs(std::hypot(x - n * 0.5f, y - n * 0.5f) - (n * 0.5f - 7.0f)) - 6.0f;
    });
    add_sprite("ui/ring", n, n, ring.data(), {0, 0, 0, 0});
    // An arrow head pointing up: the intersection of three half-planes.
    auto arrow = shape(n, n, [&](float x, float y) {
      // Coordinates run from -0.5 to 0.5 with y downwards. The two sides meet at the tip (0,
      // -0.45); the lower edge is at y = 0.42 in the middle and climbs to 0.31 at x = 0.2 or -0.2.
      // The final factor n converts to pixels, as shape() expects.
      const Vec2 p{x / n - 0.5f, y / n - 0.5f};
      const Vec2 n1 = glm::normalize(Vec2(0.9f, -0.45f)), n2 = glm::normalize(Vec2(-0.9f, -0.45f));
      const float d1 = glm::dot(p - Vec2(0.0f, -0.45f), n1);
      const float d2 = glm::dot(p - Vec2(0.0f, -0.45f), n2);
      const float d3 = p.y - 0.42f + std::abs(p.x) * 0.55f;
      return std::max({d1, d2, d3}) * static_cast<float>(n);
    });
    add_sprite("ui/arrow", n, n, arrow.data(), {0, 0, 0, 0});
  }
  {
    const int h = 64;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(h * 4), 255);
    // Alpha runs from 255 in row 0 to exactly 0 in row 63; dividing by h - 1 is what makes the
    // last row fully clear.
    for (int y = 0; y < h; ++y)
      px[static_cast<std::size_t>(y * 4 + 3)] = static_cast<std::uint8_t>(255 - y * 255 / (h - 1));
    add_sprite("ui/gradient", 1, h, px.data(), {0, 0, 0, 0});
  }
}

void UiRenderer::add_rounded_sprite(const std::string& id, Color fill, Color ring,
                                    float ring_width) {
  const int n = 64;
  const float r = 16.0f;
  auto rounded = [&](float x, float y) {
    const float qx = std::max(std::abs(x - n * 0.5f) - (n * 0.5f - r), 0.0f);
    const float qy = std::max(std::abs(y - n * 0.5f) - (n * 0.5f - r), 0.0f);
    return std::sqrt(qx * qx + qy * qy) - r;
  };
  // shape() supplies the coverage in alpha; the loop then replaces the white with the two colours.
  auto px = shape(n, n, rounded);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Inside the ring's width from the edge, the ring's colour; further in, the fill.
      const bool on_ring = ring.a > 0 && rounded(x + 0.5f, y + 0.5f) > -ring_width;
      // Texels just outside the outline also count as ring, so the soft edge takes the ring's
      // colour. A ring with zero alpha leaves the fill everywhere.
      const Color c = on_ring ? ring : fill;
      std::uint8_t* p = &px[static_cast<std::size_t>((y * n + x) * 4)];
      // Components are expected in 0..1, as the casts do not clamp.
      p[0] = static_cast<std::uint8_t>(c.r * 255.0f);
      p[1] = static_cast<std::uint8_t>(c.g * 255.0f);
      p[2] = static_cast<std::uint8_t>(c.b * 255.0f);
      // Multiplying keeps the soft edge of a translucent colour: coverage 127 at alpha 0.5 becomes
      // 63.
      p[3] = static_cast<std::uint8_t>(p[3] * c.a);
    }
  add_sprite(id, n, n, px.data(), {20, 20, 20, 20});
}

// The function is called once per texel at its centre, from 0.5 to size - 0.5, with y downwards.
// Having no border, the picture stretches as a whole.
void UiRenderer::add_shape_sprite(const std::string& id, int size,
                                  const std::function<float(float, float)>& distance) {
  auto px = shape(size, size, distance);
  add_sprite(id, size, size, px.data(), {0, 0, 0, 0});
}

Rect UiRenderer::fitted(const Rect& r, std::string_view id) const {
  auto it = sprites_.find(std::string(id));
  if (it == sprites_.end() || it->second.size.x <= 0.0f || it->second.size.y <= 0.0f) return r;
  const Vec2 s = it->second.size;
  // The tighter side decides: a 64 x 64 sprite in a 200 x 100 rectangle gets k = 1.5625, becoming
  // 100 x 100 with 50 free on the left and right.
  const float k = std::min(r.w / s.x, r.h / s.y);
  const float w = s.x * k, h = s.y * k;
  return {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
}

void UiRenderer::add_sprite(const std::string& id, int w, int h, const std::uint8_t* rgba,
                            Vec4 border) {
  const GlTextures::Packed p = textures_.pack_rgba(w, h, rgba);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  bool opaque = true;
  // The outer condition is needed because the break leaves just the inner loop. For the rounded
  // panel the scan covers texels 20 to 43 each way, all opaque; the hollow frame fails at once.
  for (int y = static_cast<int>(border.y); opaque && y < h - static_cast<int>(border.w); ++y)
    for (int x = static_cast<int>(border.x); x < w - static_cast<int>(border.z); ++x)
      if (rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                static_cast<std::size_t>(x)) *
                   4 +
               3] != 255) {
        opaque = false;
        break;
      }
  register_sprite(id, {p.page, p.uv(0.0f, 0.0f), p.uv(fw, fh), border, {fw, fh}, opaque});
}

void UiRenderer::register_sprite(const std::string& id, Sprite sprite) {
  // Registering an id again replaces its sprite for later draws.
  sprites_[id] = std::move(sprite);
}

bool UiRenderer::has_sprite(std::string_view id) const {
  return sprites_.count(std::string(id)) > 0;
}

// Sprites can stay: they name their texture by string, and its GL id is looked up at each draw.
void UiRenderer::release() {
  batch_.release();
  // A kept layout holds its page's GL id, which the restored page will not have.
  layouts_.clear();
}

void UiRenderer::restore() {
  batch_.restore();
}

void UiRenderer::begin(int width, int height) {
  // Advanced before anything is drawn, so layouts used in this frame can be told from older ones.
  ++frame_;
  batch_.begin(width, height);
}

// Nothing is erased up to the limit, even if stale; above it, layouts drawn this frame survive, so
// the count can stay higher.
void UiRenderer::end() {
  batch_.end();
  // Texts that changed (a countdown, a gauge's figure) leave layouts no frame draws any more.
  if (layouts_.size() > kLayoutsKept)
    for (auto it = layouts_.begin(); it != layouts_.end();)
      it = it->second.frame == frame_ ? std::next(it) : layouts_.erase(it);
}

void UiRenderer::rect(const Rect& r, const Color& c) {
  // Both texture corners are the same point, so the whole quad reads white and shows the plain
  // colour.
  batch_.quad(textures_.get(white_page_).id, r.min(), r.max(), white_uv_, white_uv_, c);
}

void UiRenderer::sprite(const Rect& r, std::string_view id, const Color& c, float scale) {
  auto it = sprites_.find(std::string(id));
  if (it == sprites_.end()) {
    // The id is part of the key, so each missing sprite is reported separately.
    Log::once(LogLevel::Warning, "UiRenderer:sprite:" + std::string(id),
              "UiRenderer: no sprite '" + std::string(id) + "', drawing a plain rectangle");
    rect(r, c);
    return;
  }
  const Sprite& s = it->second;
  const GLuint tex = textures_.get(s.texture).id;
  if (s.border == Vec4(0.0f)) {
    batch_.quad(tex, r.min(), r.max(), s.uv_min, s.uv_max, c);
    return;
  }
  // Borders shrink together when the rectangle is smaller than the two of them.
  float l = s.border.x * scale, t = s.border.y * scale, rr = s.border.z * scale,
        b = s.border.w * scale;
  // Two 20-pixel borders in a width of 30 give kx = 0.75: 15 each and no middle. The small minimum
  // avoids dividing by zero when an axis has no borders.
  const float kx = std::min(1.0f, r.w / std::max(l + rr, 1e-3f));
  const float ky = std::min(1.0f, r.h / std::max(t + b, 1e-3f));
  l *= kx;
  rr *= kx;
  t *= ky;
  b *= ky;
  const Vec2 uv_size = s.uv_max - s.uv_min;
  const float xs[4] = {r.x, r.x + l, r.x + r.w - rr, r.x + r.w};
  const float ys[4] = {r.y, r.y + t, r.y + r.h - b, r.y + r.h};
  // Texture cuts use the unscaled borders, so a shrunk corner still shows its whole picture: 20 of
  // 64 texels is 0.3125 of the sprite's range.
  const float us[4] = {s.uv_min.x, s.uv_min.x + uv_size.x * s.border.x / s.size.x,
                       s.uv_max.x - uv_size.x * s.border.z / s.size.x, s.uv_max.x};
  const float vs[4] = {s.uv_min.y, s.uv_min.y + uv_size.y * s.border.y / s.size.y,
                       s.uv_max.y - uv_size.y * s.border.w / s.size.y, s.uv_max.y};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      batch_.quad(tex, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                  {us[i + 1], vs[j + 1]}, c);
}

void UiRenderer::text(const Rect& r, std::string_view utf8, float px_f, const Color& c,
                      TextAlignment align, bool bold) {
  Font& f = font(bold);
  if (!f.loaded() || utf8.empty()) return;
  // Glyphs are baked for whole sizes, so 17.6 becomes 18; the floor of 4 also keeps the size
  // positive for laid_out()'s key.
  const int px = std::max(4, static_cast<int>(std::lround(px_f)));
  const Layout& layout = laid_out(f, utf8, px, bold, r.w);
  const float block_h = layout.line_height * static_cast<float>(layout.lines.size());
  // The alignment counts row by row, three columns to a row: 5 gives column 2, row 1, so right and
  // vertically centred.
  const int col = static_cast<int>(align) % 3, row = static_cast<int>(align) / 3;
  float y = r.y + (row == 0 ? 0.0f : row == 1 ? (r.h - block_h) * 0.5f : r.h - block_h);
  // Runs on across lines, since a line's end is an index into the glyphs of the whole text.
  std::size_t i = 0;
  for (const Layout::Line& line : layout.lines) {
    float x = r.x + (col == 0 ? 0.0f : col == 1 ? (r.w - line.width) * 0.5f : r.w - line.width);
    // Whole pixels keep small glyphs from smearing across two texel columns.
    x = std::round(x);
    const float baseline = std::round(y + layout.ascent);
    for (; i < line.end; ++i) {
      const Layout::Glyph& g = layout.glyphs[i];
      batch_.quad(layout.texture, {x + g.min.x, baseline + g.min.y},
                  {x + g.max.x, baseline + g.max.y}, g.uv_min, g.uv_max, c, layout.coverage);
      x += g.advance;
      x += g.kerning;
    }
    y += layout.line_height;
  }
}

// The reference points into layouts_ and holds until end() or release() erases the entry, so use
// it at once.
const UiRenderer::Layout& UiRenderer::laid_out(Font& f, std::string_view utf8, int px, bool bold,
                                               float max_width) {
  // One key for the text and everything its lines depend on; the rectangle's position and the
  // alignment only move them.
  layout_key_.assign(utf8);
  layout_key_.push_back('\0');
  const float key_width = max_width;
  // Sizes are positive, so the sign is free to tell the faces apart: 18 is regular, -18 is bold.
  const int key_px = bold ? -px : px;
  layout_key_.append(reinterpret_cast<const char*>(&key_width), sizeof key_width);
  layout_key_.append(reinterpret_cast<const char*>(&key_px), sizeof key_px);
  // The counts are summed, so a bake in either font makes all kept layouts out of date.
  const int bakes = regular_.bakes() + bold_.bakes();
  auto it = layouts_.find(layout_key_);
  if (it != layouts_.end() && it->second.bakes == bakes) {
    it->second.frame = frame_;
    return it->second;
  }
  // Baking first: a text beyond ASCII bakes its size again, which the count must include.
  const Font::Atlas& atlas = f.atlas(px, textures_, utf8);
  const GlTextures::Info& tex = textures_.get(atlas.texture);
  Layout& l = layouts_[layout_key_];
  // The entry may be an outdated one under the same key; its old glyphs and lines must go before
  // new ones are appended.
  l = Layout{};
  l.bakes = regular_.bakes() + bold_.bakes();
  l.frame = frame_;
  l.texture = tex.id;
  l.coverage = tex.coverage;
  l.line_height = f.line_height(atlas);
  l.ascent = atlas.ascent;
  for (const Font::Line& line : f.wrap(utf8, atlas, px, max_width)) {
    for (std::size_t i = 0; i < line.text.size(); ++i) {
      auto g = atlas.glyphs.find(line.text[i]);
      // A character without a glyph shows as a question mark; if that is missing too, it is
      // skipped and takes no room.
      if (g == atlas.glyphs.end()) g = atlas.glyphs.find(U'?');
      if (g == atlas.glyphs.end()) continue;
      const Font::Glyph& gl = g->second;
      const float kern =
          i + 1 < line.text.size() ? f.kerning(px, line.text[i], line.text[i + 1]) : 0.0f;
      l.glyphs.push_back({gl.min, gl.max, gl.uv_min, gl.uv_max, gl.advance, kern});
    }
    // Counts glyphs, not characters, so skipped ones do not shift the lines after it.
    l.lines.push_back({l.glyphs.size(), line.width});
  }
  return l;
}

void UiRenderer::slider(const Rect& area, const Slider& s, const Color& c, float scale) {
  const float t = s.normalized_value();
  // A slider that takes input is drawn as a bar across the middle third of its rectangle: the
  // rest is room for the finger that grabs it.
  const Rect r = s.interactable() ? Rect{area.x, area.y + area.h / 3, area.w, area.h / 3} : area;
  rect(r, {c.r * 0.25f, c.g * 0.25f, c.b * 0.25f, c.a * 0.85f});
  if (t > 0.0f) rect({r.x, r.y, r.w * t, r.h}, c);
  if (s.interactable()) {
    // For an area 30 high the bar is 10 and the handle 16, 3 beyond the bar on either side. It is
    // centred on the end of the fill.
    const float d = r.h * 1.6f;  // the handle stands out of the bar above and below
    sprite({r.x + r.w * t - d * 0.5f, r.y + (r.h - d) * 0.5f, d, d}, "ui/circle", Color::white(),
           scale);
  }
}

// Controls tint their own graphic: darker while held, faded while not interactable.
Color UiRenderer::shown_color(const Graphic& g, const Selectable* sel) {
  Color color = g.color();
  if (sel) {
    // Not interactable wins over pressed.
    if (!sel->interactable()) {
      color = {color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, color.a * 0.6f};
    } else if (const auto* button = dynamic_cast<const Button*>(sel);
               button && button->is_pressed()) {
      color = {color.r * 0.72f, color.g * 0.72f, color.b * 0.72f, color.a};
    }
  }
  return color;
}

// Appends to out without clearing it. The tests must match what draw() paints: a rectangle
// reported here but not drawn opaque would expose what the caller left out beneath it.
void UiRenderer::opaque_rects(const UiSystem& ui, std::vector<Rect>& out) const {
  constexpr float kMin = 8.0f;  // pixels: smaller pieces hide too little to be worth a clear
  for (const UiSystem::DrawItem& item : ui.draw_list()) {
    const auto* image = dynamic_cast<const Image*>(item.graphic);
    if (!image || !image->visible()) continue;
    const auto* sel = item.object->get_component<Selectable>();
    // Sliders are left out because their track is translucent, and a disabled control because its
    // tint lowers alpha to 0.6.
    if (dynamic_cast<const Slider*>(sel) || shown_color(*image, sel).a < 1.0f) continue;
    Rect r = item.screen_rect;
    if (image->has_sprite()) {
      auto it = sprites_.find(image->sprite());
      if (it == sprites_.end() || !it->second.opaque_middle) continue;
      // The middle of a nine-slice, its borders shrunk as sprite() shrinks them; a texel in
      // from each side, where filtering reads the border's texels.
      const Sprite& s = it->second;
      const float scale = item.canvas ? item.canvas->scale_factor() : 1.0f;
      float l = s.border.x * scale, t = s.border.y * scale, rr = s.border.z * scale,
            b = s.border.w * scale;
      const float kx = std::min(1.0f, r.w / std::max(l + rr, 1e-3f));
      const float ky = std::min(1.0f, r.h / std::max(t + b, 1e-3f));
      // A rounded panel of 200 x 100 at scale 1 loses 21 on each side, leaving 158 x 58.
      l = l * kx + 1.0f;
      rr = rr * kx + 1.0f;
      t = t * ky + 1.0f;
      b = b * ky + 1.0f;
      r = {r.x + l, r.y + t, r.w - l - rr, r.h - t - b};
    }
    // Also drops rectangles whose size went negative once the borders were taken off.
    if (r.w >= kMin && r.h >= kMin) out.push_back(r);
  }
}

void UiRenderer::draw(const UiSystem& ui, int width, int height) {
  begin(width, height);
  for (const UiSystem::DrawItem& item : ui.draw_list()) {
    const Graphic* g = item.graphic;
    if (!g || !g->visible()) continue;
    const float scale = item.canvas ? item.canvas->scale_factor() : 1.0f;
    // A slider's own image is its bar; a slider that takes no input is a gauge, not a disabled
    // control, so it keeps its colour.
    const auto* sel = item.object->get_component<Selectable>();
    // Applies just to the slider's image; a text on the same object is painted as usual.
    if (const auto* bar = dynamic_cast<const Slider*>(sel); bar && dynamic_cast<const Image*>(g)) {
      slider(item.screen_rect, *bar, g->color(), scale);
      continue;
    }
    const Color color = shown_color(*g, sel);
    const Rect sr = item.screen_rect;
    // Shared by the outline's copies and the graphic itself, so both take the same path and differ
    // in position and colour.
    auto paint = [&](const Rect& r, const Color& c) {
      if (const auto* text = dynamic_cast<const Text*>(g)) {
        this->text(r, text->text(), static_cast<float>(text->font_size()) * scale, c,
                   text->alignment(), false);
      } else if (const auto* image = dynamic_cast<const Image*>(g); image && image->has_sprite()) {
        sprite(image->preserve_aspect() ? fitted(r, image->sprite()) : r, image->sprite(), c,
               scale);
      } else {
        rect(r, c);
      }
    };
    if (item.outline && item.outline->enabled()) {
      Color oc = item.outline->effect_color();
      // Uses the tinted alpha, so the outline fades along with a disabled control.
      oc.a *= color.a;
      const Vec2 d = item.outline->effect_distance() * scale;
      // The two bits of k pick the signs, giving four copies shifted diagonally.
      for (int k = 0; k < 4; ++k) {
        const float dx = (k & 1) ? d.x : -d.x, dy = (k & 2) ? d.y : -d.y;
        paint({sr.x + dx, sr.y + dy, sr.w, sr.h}, oc);
      }
    }
    // Painted last, to lie over the outline's copies.
    paint(sr, color);
  }
  end();
}

}  // namespace engine
