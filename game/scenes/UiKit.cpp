/*
 * Builds screen widgets as scene objects, each created under a parent and given its RectTransform
 * before the component that draws or reacts. Most widget methods go through child(), which applies
 * a Place, while panel() and a button's label stretch to their parent instead. The methods return
 * references to what they created, so callers can go on configuring it or use the returned object
 * as the parent of further widgets.
 */
#include "game/scenes/UiKit.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Outline.h"
#include "game/scenes/UiStyle.h"

namespace game {

using engine::GameObject;

GameObject& UiKit::canvas(const std::string& name, int sort_order) {
  GameObject& c = scene_.create(name);
  c.add_component<engine::Canvas>().set_sort_order(sort_order);
  return c;
}

GameObject& UiKit::child(GameObject& parent, const std::string& name, const Place& p) {
  GameObject& o = scene_.create(name, &parent);
  o.add_component<engine::RectTransform>().place(p.anchor, p.pivot, p.offset, p.size);
  return o;
}

GameObject& UiKit::panel(GameObject& parent, const std::string& name, engine::Color backdrop,
                         float inset) {
  GameObject& o = scene_.create(name, &parent);
  o.add_component<engine::RectTransform>().stretch(inset);
  // A backdrop with zero alpha gets no Image at all, so the default clear panel is purely a layout
  // parent.
  if (backdrop.a > 0) o.add_component<engine::Image>().set_color(backdrop);
  return o;
}

GameObject& UiKit::box(GameObject& parent, const std::string& name, const Place& p) {
  return child(parent, name, p);
}

engine::Image& UiKit::image(GameObject& parent, const std::string& name, const Place& p,
                            engine::Color colour, const std::string& sprite) {
  auto& img = child(parent, name, p).add_component<engine::Image>(sprite, colour);
  return img;
}

engine::Text& UiKit::text(GameObject& parent, const std::string& name, const Place& p,
                          const std::string& text, int font_size, engine::Color colour,
                          engine::TextAlignment align) {
  auto& t = child(parent, name, p).add_component<engine::Text>(text, font_size, colour);
  t.set_alignment(align);
  return t;
}

engine::Button& UiKit::button(GameObject& parent, const std::string& name, const Place& p,
                              const std::string& label, engine::Behaviour* target,
                              const std::string& operation, engine::OpArg argument,
                              engine::Color colour) {
  GameObject& o = child(parent, name, p);
  o.add_component<engine::Image>().set_color(colour);
  o.add_component<engine::Outline>();
  auto& b = o.add_component<engine::Button>();
  // A null target leaves the button without a click action; the caller can still add one through
  // the returned reference.
  if (target) b.add_on_click(*target, operation, std::move(argument));
  if (!label.empty()) {
    // The label is a child object of its own, stretched over the button with a 4 unit inset, so it
    // follows the button's size.
    GameObject& l = scene_.create(name + "Label", &o);
    l.add_component<engine::RectTransform>().stretch(4);
    // The font size is 42% of the button's height, cut to a whole number: a height of 80 gives 33.
    l.add_component<engine::Text>(label, static_cast<int>(p.size.y * 0.42f), engine::Color::white())
        .set_alignment(engine::TextAlignment::MiddleCenter);
  }
  return b;
}

engine::Slider& UiKit::slider(GameObject& parent, const std::string& name, const Place& p,
                              float min, float max, float value) {
  GameObject& o = child(parent, name, p);
  o.add_component<engine::Image>().set_color(UiStyle::kAccent);  // the fill; the track is darker
  auto& s = o.add_component<engine::Slider>();
  s.set_range(min, max);
  // The range is set before the value, and the value goes in without notifying, so building a
  // screen does not look like the player moving the slider.
  s.set_value_without_notify(value);
  return s;
}

}  // namespace game
