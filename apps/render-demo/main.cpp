// skipwagon-render-demo: draws the engine's own test scene (boxes on a plane, one of them driving
// round a loop) with a small HUD and a minimap, and can write a screenshot after a number of
// frames.
//
//   skipwagon-render-demo [--size WxH] [--frames N] [--screenshot FILE]

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/gl/GlRenderer.h"
#include "engine/platform/desktop/DesktopWindow.h"
#include "engine/platform/desktop/Screenshot.h"
#include "engine/render/BoxScene.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

// Creates a UI object under the parent and places it there. The reference returned can be the
// parent of further widgets, whose offsets then count from it.
GameObject& widget(Scene& s, const char* name, GameObject* parent, Vec2 anchor, Vec2 pivot,
                   Vec2 offset, Vec2 size) {
  GameObject& o = s.create(name, parent);
  o.add_component<RectTransform>().place(anchor, pivot, offset, size);
  return o;
}

const Color kAmber{0.95f, 0.77f, 0.24f, 1.0f};
const Color kOrange{0.94f, 0.54f, 0.14f, 1.0f};
const Color kGreen{0.22f, 0.83f, 0.42f, 1.0f};

// A HUD over the scene: a title panel, two gauges and the minimap's frame.
void build_hud(Scene& s) {
  GameObject& canvas = s.create("Hud");
  canvas.add_component<Canvas>();
  GameObject& panel = widget(s, "Objective", &canvas, {0, 0}, {0, 0}, {24, 24}, {620, 96});
  panel.add_component<Image>("ui/rounded", Color{0.08f, 0.1f, 0.14f, 0.72f});
  GameObject& title = widget(s, "Title", &panel, {0, 0}, {0, 0}, {24, 12}, {580, 40});
  auto& t = title.add_component<Text>("Render demo: boxes on a plane", 30, Color::white());
  t.set_alignment(TextAlignment::MiddleLeft);
  // The title takes 12 to 52 of the panel's height, so this line starts at 52 and ends at 86,
  // inside the 96.
  GameObject& sub = widget(s, "Sub", &panel, {0, 0}, {0, 0}, {24, 52}, {580, 34});
  sub.add_component<Text>("static batches, shadows, a minimap", 24, kAmber)
      .set_alignment(TextAlignment::MiddleLeft);
  const char* labels[] = {"LEFT", "RIGHT"};
  const Color fills[] = {kOrange, kGreen};
  const float values[] = {0.64f, 0.88f};
  // The bars are 56 units apart and 44 high: they start at 24 and 80, which leaves a gap of 12.
  for (int i = 0; i < 2; ++i) {
    GameObject& bar =
        widget(s, labels[i], &canvas, {1, 0}, {1, 0}, {-24, 24.0f + i * 56.0f}, {380, 44});
    bar.add_component<Image>("ui/rounded", Color{0.08f, 0.1f, 0.14f, 0.72f});
    // The fill starts at 120, clear of the label, which ends at 116. A full gauge is 248 wide and
    // ends at 368, 12 short of the bar's end; 0.64 gives about 159.
    GameObject& fill =
        widget(s, "Fill", &bar, {0, 0.5f}, {0, 0.5f}, {120, 0}, {248.0f * values[i], 22});
    fill.add_component<Image>("ui/rounded", fills[i]);
    GameObject& label = widget(s, "Label", &bar, {0, 0.5f}, {0, 0.5f}, {16, 0}, {100, 40});
    label.add_component<Text>(labels[i], 22, Color::white())
        .set_alignment(TextAlignment::MiddleLeft);
  }
  // The minimap's screen_rect in main() is worked out from this size of 332 and offset of 18;
  // change them together.
  GameObject& frame = widget(s, "MinimapFrame", &canvas, {1, 1}, {1, 1}, {-18, -18}, {332, 332});
  frame.add_component<Image>("ui/frame", Color{0.08f, 0.1f, 0.14f, 0.9f});
}

// The mover's icon on the minimap: an arrow only the minimap draws.
void add_minimap_icon(Scene& s, GameObject& mover) {
  MeshBuilder mb;
  // The tip lies towards negative z. The smaller green triangle sits 0.5 higher, so it covers the
  // middle of the white one and leaves a white rim.
  mb.triangle({0, 0, -8.0f}, {-5.5f, 0, 6.0f}, {5.5f, 0, 6.0f}, Color::white());
  mb.triangle({0, 0.5f, -6.0f}, {-3.8f, 0.5f, 4.5f}, {3.8f, 0.5f, 4.5f}, kGreen);
  GameObject& icon = s.create("MinimapIcon", &mover);
  // As a child of the mover, the icon follows and turns with it, 40 units above.
  icon.transform().set_local_position({0, 40.0f, 0});
  auto mat = std::make_shared<Material>("MinimapIcon");
  mat->set_unlit(true);
  auto& r = icon.add_component<MeshRenderer>(mb.build_shared(), mat);
  r.set_layers(MeshRenderer::kMinimap);
  // The main view doesn't draw the arrow, so a shadow there would have no visible cause.
  r.set_cast_shadows(false);
}

}  // namespace

int main(int argc, char** argv) {
  std::string screenshot;
  int frames = 120, width = 1280, height = 720;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--screenshot") {
      screenshot = next();
    } else if (a == "--frames") {
      frames = std::atoi(next().c_str());
    } else if (a == "--size") {
      const std::string v = next();
      // Both numbers are reset, since sscanf may already have stored the first: "800" alone sets
      // width to 800 and then fails.
      if (std::sscanf(v.c_str(), "%dx%d", &width, &height) != 2) width = 1280, height = 720;
    } else {
      std::printf("usage: %s [--size WxH] [--frames N] [--screenshot FILE]\n", argv[0]);
      // Any unknown argument prints the usage and ends with 2; --help ends with 0.
      return a == "--help" ? 0 : 2;
    }
  }

  std::string error;
  DesktopWindow::Options options;
  options.width = width;
  options.height = height;
  options.vsync = screenshot.empty();
  auto window = DesktopWindow::open(options, &error);
  if (!window) {
    std::fprintf(stderr, "skipwagon-render-demo: %s\n", error.c_str());
    return 1;
  }
  Engine engine;
  UiSystem ui;
  window->attach_ui(&ui);
  // Declared outside the scene's builder, which fills it by reference, so that the loop can go on
  // moving the boxes.
  BoxScene::Objects objects;
  engine.add_scene("Demo", [&](Scene& s) {
    objects = BoxScene::build(s);
    build_hud(s);
    add_minimap_icon(s, *objects.mover);
  });
  engine.load_scene("Demo");
  GlRenderer renderer;
  const double dt = 1.0 / 60.0;
  // The frame count matters only with --screenshot; without it the demo runs until the window is
  // closed.
  for (int frame = 0; frame < frames || screenshot.empty(); ++frame) {
    window->poll_events();
    if (window->should_close()) break;
    engine.step(dt);
    // Placed after the step so that the boxes use the new time, and before the minimap reads the
    // mover's position.
    BoxScene::animate(objects, static_cast<float>(engine.time()));
    const Vec2 fb = window->framebuffer_size();
    std::vector<MinimapView> maps;
    if (objects.mover) {
      // The ring sprite frames a square 332 canvas units wide, 18 from the corner.
      const Canvas* canvas = Canvas::all().empty() ? nullptr : Canvas::all().front();
      // Canvas units times k are framebuffer pixels; without a canvas they count one to one.
      const float k = canvas ? canvas->scale_factor() : 1.0f;
      MinimapView m;
      m.centre = objects.mover->transform().position();
      m.heading_degrees = yaw_degrees_of(objects.mover->transform().forward());
      m.size = 120.0f;
      // The map is 320 units wide inside the 332 frame, a rim of 6 on each side, hence 326 = 320 +
      // 6. With k = 1 and a width of 1280 it runs from 936 to 1256, and the frame from 930 to
      // 1262.
      m.screen_rect = {fb.x - (18 + 326) * k, fb.y - (18 + 326) * k, 320 * k, 320 * k};
      maps.push_back(m);
    }
    renderer.render_frame(static_cast<int>(fb.x), static_cast<int>(fb.y), &ui, maps);
    // Frames count from 0, so with 120 frames the picture is taken at frame 119, before the swap,
    // and the loop then ends.
    if (!screenshot.empty() && frame + 1 == frames) {
      const Screenshot shot = Screenshot::capture(static_cast<int>(fb.x), static_cast<int>(fb.y));
      if (!shot.write_png(screenshot)) return 1;
      std::printf("wrote %s (%dx%d) after %d frames, %d draw calls\n", screenshot.c_str(),
                  shot.width, shot.height, frames, renderer.draw_calls());
    }
    window->swap_buffers();
  }
  return 0;
}
