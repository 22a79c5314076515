#pragma once

#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class Outline;
class Selectable;

// The widget layer's side of the platform: the window size the canvases scale to, the pointers
// (the mouse and every touch at once, each by its id) and hit-testing. Headless, it lays out
// and hit-tests exactly as with a window; the renderer walks draw_list() to draw.
//
// Screen positions are window pixels, origin top-left, y downwards. Pointer calls deliver at
// once; a platform back end calls them from its input hook.
class UiSystem {
 public:
  static constexpr int kMousePointer = -1;

  // One widget entry in drawing order (later entries on top).
  struct DrawItem {
    const Canvas* canvas;
    GameObject* object;
    const Graphic* graphic;
    const Outline* outline;  // on the same object, or null
    Rect rect;               // canvas units
    Rect screen_rect;        // window pixels
  };

  explicit UiSystem(Vec2 screen_size = {1920.0f, 1080.0f});
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The system created last that is still alive.
  static UiSystem* current();

  const Vec2& screen_size() const { return screen_size_; }
  void set_screen_size(const Vec2& s) { screen_size_ = s; }

  void pointer_down(int pointer, const Vec2& screen_pos);
  void pointer_move(int pointer, const Vec2& screen_pos);
  void pointer_up(int pointer, const Vec2& screen_pos);
  // Lifts every pointer without clicking (focus lost, touches cancelled by the system).
  void cancel_pointers();
  // Lifts one pointer without clicking (a touch the device no longer reports).
  void cancel_pointer(int pointer);
  // The ids of the pointers down now.
  std::vector<int> pointer_ids() const;
  // Hands `control` every pointer still down over it whose own control has stopped taking
  // input (hidden by a pause, say) or is gone: a control that counts while held calls this when
  // it shows again, so a thumb left on it through a pause acts as play resumes, with no new
  // press. Pointers pressing a live control elsewhere are left alone.
  void hand_over_held(Selectable& control);
  // The control a pointer holds down, or null.
  Selectable* pressed_by(int pointer) const;
  std::size_t pointers_down() const { return pointers_.size(); }

  // The topmost raycast target (a visible raycast graphic or an enabled control) under the
  // point, or null.
  GameObject* raycast(const Vec2& screen_pos) const;
  // The control a press at this point would reach: the one on the topmost raycast target or
  // on its nearest ancestor, when it accepts input; null when nothing or a non-interactable
  // widget is on top.
  Selectable* hit_test(const Vec2& screen_pos) const;

  std::vector<DrawItem> draw_list() const;
  // Active canvases in drawing order.
  static std::vector<Canvas*> canvases_in_order();
  // The canvas an object is laid out on, or null.
  static Canvas* canvas_of(const GameObject& object);

 private:
  struct Pointer {
    Ref<Selectable> pressed;
    Vec2 position{0.0f};
  };
  struct Target {
    const Canvas* canvas;
    GameObject* object;
    Rect rect;
  };
  std::vector<Target> targets_in_order() const;
  Vec2 to_canvas(const Selectable& s, const Vec2& screen_pos) const;

  static UiSystem* current_;
  UiSystem* previous_ = nullptr;
  Vec2 screen_size_;
  std::map<int, Pointer> pointers_;
};

}  // namespace engine
