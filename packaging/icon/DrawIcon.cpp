// Draws the game's icon, a garbage truck on a green tile, as PNGs in the freedesktop icon
// theme layout: <out>/<n>x<n>/apps/<name>.png for each size asked for; or one PNG at a path
// (`--png FILE SIZE [full-bleed]`, the browser build's icons). Run by the build, so the icon is
// the project's own drawing and needs no image file in the repository.
//
// The full-bleed picture fills the whole square with the tile's green and keeps the truck
// inside the central circle of 40 % of the size's radius: the part every launcher's mask
// (circle, squircle, rounded square) leaves, as a web app's maskable icon and Apple's touch
// icon (which the home screen rounds itself) need.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Rgba {
  float r, g, b, a;
};

Rgba hex(unsigned v, float a = 1.0f) {
  return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, a};
}

// Signed distances in icon units (the tile is the unit square, y down); negative inside.
float rounded_box(float x, float y, float x0, float y0, float x1, float y1, float r) {
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const float qx = std::abs(x - cx) - ((x1 - x0) / 2 - r);
  const float qy = std::abs(y - cy) - ((y1 - y0) / 2 - r);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float circle(float x, float y, float cx, float cy, float r) {
  return std::hypot(x - cx, y - cy) - r;
}

void over(Rgba& dst, Rgba src) {
  const float a = src.a + dst.a * (1 - src.a);
  if (a <= 0) return;
  dst.r = (src.r * src.a + dst.r * dst.a * (1 - src.a)) / a;
  dst.g = (src.g * src.a + dst.g * dst.a * (1 - src.a)) / a;
  dst.b = (src.b * src.a + dst.b * dst.a * (1 - src.a)) / a;
  dst.a = a;
}

Rgba tile_green(float y) {
  return {0.16f + 0.10f * (1 - y), 0.52f + 0.12f * (1 - y), 0.32f + 0.06f * (1 - y), 1};
}

// The truck's drawing fits a circle of radius 0.51 about the centre; scaled by this it fits
// the maskable safe circle of 0.40.
constexpr float kFullBleedScale = 0.76f;

// The colour of one sample point, painted back to front.
Rgba sample(float x, float y, bool full_bleed) {
  Rgba c{0, 0, 0, 0};
  auto paint = [&](float d, Rgba colour) {
    if (d < 0) over(c, colour);
  };
  if (full_bleed) {
    // The green everywhere, the road across the whole width, the rest drawn smaller.
    paint(-1.0f, tile_green(y));
    x = 0.5f + (x - 0.5f) / kFullBleedScale;
    y = 0.5f + (y - 0.5f) / kFullBleedScale;
    paint(rounded_box(x, y, -1.0f, 0.76f, 2.0f, 2.0f, 0.0f), hex(0x2f3a3f));
  } else {
    // The tile, lighter at the top.
    paint(rounded_box(x, y, 0.03f, 0.03f, 0.97f, 0.97f, 0.2f), tile_green(y));
    paint(rounded_box(x, y, 0.03f, 0.76f, 0.97f, 0.97f, 0.2f), hex(0x2f3a3f));  // the road
  }
  paint(rounded_box(x, y, 0.10f, 0.83f, 0.26f, 0.86f, 0.015f), hex(0xe8e2c8));
  paint(rounded_box(x, y, 0.42f, 0.83f, 0.58f, 0.86f, 0.015f), hex(0xe8e2c8));
  paint(rounded_box(x, y, 0.74f, 0.83f, 0.90f, 0.86f, 0.015f), hex(0xe8e2c8));
  paint(rounded_box(x, y, 0.09f, 0.64f, 0.90f, 0.72f, 0.02f), hex(0x252525));  // chassis
  // The container with its ribs, and the cab with its window.
  paint(rounded_box(x, y, 0.10f, 0.24f, 0.62f, 0.67f, 0.05f), hex(0xf4b324));
  for (float rx : {0.23f, 0.36f, 0.49f})
    paint(rounded_box(x, y, rx - 0.015f, 0.30f, rx + 0.015f, 0.61f, 0.012f), hex(0xc98a12));
  paint(rounded_box(x, y, 0.64f, 0.38f, 0.89f, 0.67f, 0.06f), hex(0xf4b324));
  paint(rounded_box(x, y, 0.69f, 0.43f, 0.84f, 0.54f, 0.03f), hex(0xbfe3f2));
  // Wheels with hubs.
  for (float wx : {0.27f, 0.74f}) {
    paint(circle(x, y, wx, 0.72f, 0.105f), hex(0x1b1b1b));
    paint(circle(x, y, wx, 0.72f, 0.045f), hex(0xb8b8b8));
  }
  return c;
}

std::vector<unsigned char> draw(int n, bool full_bleed) {
  constexpr int kSub = 4;  // kSub² samples per pixel: smooth edges even at 16 pixels
  std::vector<unsigned char> px(static_cast<std::size_t>(n) * n * 4);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sj = 0; sj < kSub; ++sj)
        for (int si = 0; si < kSub; ++si) {
          const Rgba s =
              sample((i + (si + 0.5f) / kSub) / n, (j + (sj + 0.5f) / kSub) / n, full_bleed);
          r += s.r * s.a;
          g += s.g * s.a;
          b += s.b * s.a;
          a += s.a;
        }
      unsigned char* p = &px[(static_cast<std::size_t>(j) * n + i) * 4];
      const auto byte = [](float v) {
        return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
      };
      // Straight (not premultiplied) alpha, as PNG stores it.
      p[0] = a > 0 ? byte(r / a) : 0;
      p[1] = a > 0 ? byte(g / a) : 0;
      p[2] = a > 0 ? byte(b / a) : 0;
      p[3] = byte(a / (kSub * kSub));
    }
  return px;
}

}  // namespace

int size_of(const char* program, const char* text) {
  const int n = std::atoi(text);
  if (n < 8 || n > 1024) {
    std::fprintf(stderr, "%s: size %s is not between 8 and 1024\n", program, text);
    return 0;
  }
  return n;
}

int main(int argc, char** argv) {
  if (argc >= 4 && std::string(argv[1]) == "--png") {
    const int n = size_of(argv[0], argv[3]);
    const bool full_bleed = argc > 4 && std::string(argv[4]) == "full-bleed";
    if (!n || (argc > 4 && !full_bleed) || argc > 5) {
      std::fprintf(stderr, "usage: %s --png FILE SIZE [full-bleed]\n", argv[0]);
      return 2;
    }
    const auto px = draw(n, full_bleed);
    if (!stbi_write_png(argv[2], n, n, 4, px.data(), n * 4)) {
      std::fprintf(stderr, "%s: could not write %s\n", argv[0], argv[2]);
      return 1;
    }
    return 0;
  }
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s OUT_DIR NAME SIZE... | --png FILE SIZE [full-bleed]\n",
                 argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::string name = argv[2];
  for (int k = 3; k < argc; ++k) {
    const int n = size_of(argv[0], argv[k]);
    if (!n) return 2;
    const auto dir = out / (std::to_string(n) + "x" + std::to_string(n)) / "apps";
    std::filesystem::create_directories(dir);
    const auto file = (dir / (name + ".png")).string();
    const auto px = draw(n, false);
    if (!stbi_write_png(file.c_str(), n, n, 4, px.data(), n * 4)) {
      std::fprintf(stderr, "%s: could not write %s\n", argv[0], file.c_str());
      return 1;
    }
  }
  return 0;
}
