#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// Where a text sits in its rectangle.
enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// A line or block of text. The string is UTF-8; the font size is in canvas units. Texts do not
// catch pointer presses unless made raycast targets, so a label never hides its button.
class Text : public Graphic {
 public:
  Text() : Graphic(Color::black(), false) {}
  explicit Text(std::string text, int font_size = 14, Color color = Color::black())
      : Graphic(color, false), text_(std::move(text)), font_size_(font_size) {}

  const std::string& text() const { return text_; }
  void set_text(std::string text) { text_ = std::move(text); }
  int font_size() const { return font_size_; }
  void set_font_size(int size) { font_size_ = size; }
  TextAlignment alignment() const { return alignment_; }
  void set_alignment(TextAlignment a) { alignment_ = a; }

 private:
  std::string text_;
  int font_size_ = 14;
  TextAlignment alignment_ = TextAlignment::UpperLeft;
};

}  // namespace engine
