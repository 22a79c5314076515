#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gl/Font.h"
#include "engine/gl/QuadBatch.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace engine {

class Graphic;
class Selectable;
class Slider;

class GlTextures;
class UiSystem;

// Draws the widget tree of engine/ui: images (plain, sprite, nine-slice), texts with the
// DejaVu fonts, the outline effect, the pressed and disabled looks of controls. The same
// primitives (rect, sprite, text) are open to callers that draw HUD pieces of their own.
// Coordinates are window pixels, origin top-left.
class UiRenderer {
 public:
  // A picture in a texture. `border` (left, top, right, bottom) in texture pixels makes it a
  // nine-slice: the corners keep their size and the edges and middle stretch.
  struct Sprite {
    std::string texture;
    Vec2 uv_min{0.0f}, uv_max{1.0f};
    Vec4 border{0.0f};
    Vec2 size{1.0f};  // texture pixels covered
    // Every texel inside the border (the whole picture without one) is opaque: drawn in an
    // opaque colour, the middle hides whatever lies under it.
    bool opaque_middle = false;
  };

  // Loaded at construction from the data folder's fonts/ (engine::DataRoot).
  static constexpr const char* kDefaultFont = "DejaVuSans.ttf";
  static constexpr const char* kDefaultBoldFont = "DejaVuSans-Bold.ttf";

  UiRenderer(GlTextures& textures, int& draw_counter);
  ~UiRenderer();

  // Loads the regular and bold faces from .ttf files.
  bool load_fonts(const std::string& regular, const std::string& bold);
  Font& font(bool bold) { return bold ? bold_ : regular_; }

  // Built in: "ui/rounded" (nine-slice panel), "ui/frame" (its hollow outline), "ui/circle",
  // "ui/ring", "ui/arrow" (points up), "ui/gradient" (white at the top to clear at the bottom).
  void register_sprite(const std::string& id, Sprite sprite);
  // A rounded panel in its own colours (the image's colour still multiplies it): for controls
  // whose state is shown by swapping sprites, such as a selected or a locked button. `ring`
  // draws a border of that colour, `ring_width` pixels of a 64-pixel tile.
  void add_rounded_sprite(const std::string& id, Color fill, Color ring = Color::clear(),
                          float ring_width = 6.0f);
  bool has_sprite(std::string_view id) const;
  // A white picture of `size` x `size` pixels from a signed distance (pixels, negative
  // inside) with antialiased edges, for icons the image's colour tints.
  void add_shape_sprite(const std::string& id, int size,
                        const std::function<float(float, float)>& distance);
  // The rectangle of the largest `id`-proportioned picture centred in `r` (`r` itself for an
  // unknown sprite).
  Rect fitted(const Rect& r, std::string_view id) const;

  // Every visible widget of `ui` in drawing order.
  void draw(const UiSystem& ui, int width, int height);
  // Window rectangles (pixels, origin top-left) that draw(ui) will cover with opaque pixels:
  // plain rectangles and sprites with an opaque middle, in an opaque colour, at least 8 pixels
  // each way. What lies under them is never seen.
  void opaque_rects(const UiSystem& ui, std::vector<Rect>& out) const;

  // Primitives, between begin() and end().
  void begin(int width, int height);
  void rect(const Rect& r, const Color& c);
  // `scale` maps sprite pixels to window pixels for the nine-slice borders.
  void sprite(const Rect& r, std::string_view id, const Color& c, float scale = 1.0f);
  // `px` is the em size in window pixels.
  void text(const Rect& r, std::string_view utf8, float px, const Color& c, TextAlignment align,
            bool bold = false);
  // A bar filled from the left to the slider's value in `c` over a dark track, with a handle
  // to grab when the slider takes input.
  void slider(const Rect& r, const Slider& s, const Color& c, float scale = 1.0f);
  void end();
  // Texts laid out and kept for the frames that draw them again.
  std::size_t layouts_kept() const { return layouts_.size(); }

  // Deletes its GL objects (the context is lost or going); restore() makes them again in the
  // current context. The textures (sprites, glyph atlases) are GlTextures', released and
  // restored with it.
  void release();
  void restore();

 private:
  // A text's glyphs laid out in lines, relative to each line's start on the baseline: kept
  // while a frame draws it, so a HUD whose texts rarely change neither wraps nor kerns nor
  // looks a glyph up again.
  struct Layout {
    struct Glyph {
      Vec2 min, max, uv_min, uv_max;
      float advance = 0.0f, kerning = 0.0f;  // pixels the pen moves after it
    };
    struct Line {
      std::size_t end = 0;  // one past its last glyph
      float width = 0.0f;
    };
    std::vector<Glyph> glyphs;
    std::vector<Line> lines;
    GLuint texture = 0;
    bool coverage = false;
    float line_height = 0.0f, ascent = 0.0f;
    int bakes = 0;            // of both fonts when laid out: a bake moves glyphs on the pages
    std::uint64_t frame = 0;  // the last frame that drew it
  };
  // More layouts than this and those not drawn in the latest frame go.
  static constexpr std::size_t kLayoutsKept = 64;
  const Layout& laid_out(Font& f, std::string_view utf8, int px, bool bold, float max_width);

  void builtin_sprites();
  static Color shown_color(const Graphic& g, const Selectable* sel);
  // Lays `w` x `h` RGBA pixels on the sprites' page as sprite `id`.
  void add_sprite(const std::string& id, int w, int h, const std::uint8_t* rgba, Vec4 border);

  GlTextures& textures_;
  QuadBatch batch_;
  Font regular_, bold_;
  std::unordered_map<std::string, Sprite> sprites_;
  std::unordered_map<std::string, Layout> layouts_;
  std::string layout_key_;  // reused: building a key allocates nothing once grown
  std::uint64_t frame_ = 0;
  std::string white_page_;
  Vec2 white_uv_{0.5f};
};

}  // namespace engine
