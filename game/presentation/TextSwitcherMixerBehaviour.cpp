/*
 * Blends the track's clips into the text widget each frame and hands the strongest clip's text to
 * the letter printer. process_frame only stores the text and registers a callback; RepeatingTimer
 * later calls PrintMessage, which appends one letter. Both share myString, i and the bound widget,
 * so printing runs at the timer's pace, not the frame rate.
 */
#include "game/presentation/TextSwitcherMixerBehaviour.h"

#include <cmath>

#include "game/presentation/RepeatingTimer.h"
#include "game/presentation/TextSwitcherBehaviour.h"
#include "game/presentation/Utf8Letters.h"

namespace game {

namespace {
bool approximately_zero(float w) {
  return std::abs(w) < 1e-6f;
}
}  // namespace

void TextSwitcherMixerBehaviour::process_frame(const FrameInfo& info,
                                               const std::vector<Input>& inputs,
                                               engine::Object* binding) {
  engine::Text* widget = dynamic_cast<engine::Text*>(binding);
  m_TrackBinding = widget;
  if (!widget) return;

  // The widget's own look is captured before the first write, since later frames would read back
  // blended values.
  if (!m_FirstFrameHappened) {
    m_DefaultColor = widget->color();
    m_DefaultFontSize = widget->font_size();
    m_DefaultText = widget->text();
    m_FirstFrameHappened = true;
  }

  engine::Color blendedColor = engine::Color::clear();
  float blendedFontSize = 0.0f;
  float totalWeight = 0.0f;
  float greatestWeight = 0.0f;
  int currentInputs = 0;

  for (const Input& in : inputs) {
    const auto* clip = dynamic_cast<const TextSwitcherBehaviour*>(in.behaviour);
    if (!clip) continue;
    const float w = in.weight;
    blendedColor = blendedColor + clip->color * w;
    blendedFontSize += w * static_cast<float>(clip->fontSize);
    totalWeight += w;
    if (!approximately_zero(w)) ++currentInputs;
    // Strictly greater, so of equal weights the first clip wins; with 0.3 then 0.7 both enter and
    // the later one's text replaces the earlier.
    if (w > greatestWeight) {
      greatestWeight = w;
      if (info.preview) {
        widget->set_text(clip->text);
      } else {
        if (justOneTime) {
          widget->set_text("");
          justOneTime = false;
        }
        myString = clip->text;
        // The timer keeps its callback for good, so a shared pointer here would keep the mixer
        // alive with it.
        std::weak_ptr<TextSwitcherMixerBehaviour> self = weak_from_this();
        RepeatingTimer::Instance()->Register(clip->wordPrintingDelay, [self] {
          if (auto mixer = self.lock()) mixer->PrintMessage();
        });
      }
    }
  }

  // The widget's own values fill the missing weight: a size 20 clip at 0.25 over a default of 12
  // gives 5 + 9 = 14.
  const float defaultWeight = 1.0f - totalWeight;
  widget->set_color(blendedColor + m_DefaultColor * defaultWeight);
  widget->set_font_size(static_cast<int>(
      std::nearbyint(blendedFontSize + defaultWeight * static_cast<float>(m_DefaultFontSize))));

  // A lone clip fading in at 0.2 does not restore the default text, though the default weighs 0.8;
  // with no clip it does, and the letter index restarts.
  if (currentInputs != 1 && defaultWeight > greatestWeight) {
    widget->set_text(m_DefaultText);
    i = 0;
    justOneTime = true;
  }
}

void TextSwitcherMixerBehaviour::PrintMessage() {
  engine::Text* widget = m_TrackBinding.get_if();
  if (!widget) return;
  const auto letters = utf8_letters(myString);
  if (i < static_cast<std::int32_t>(letters.size())) {
    widget->set_text(widget->text() + letters[static_cast<std::size_t>(i)].bytes);
    ++i;
  }
}

void TextSwitcherMixerBehaviour::on_graph_stop(engine::Object* /*binding*/) {
  m_FirstFrameHappened = false;
  if (engine::Text* widget = m_TrackBinding.get_if()) {
    widget->set_color(m_DefaultColor);
    widget->set_font_size(m_DefaultFontSize);
    widget->set_text(m_DefaultText);
  }
}

engine::TimelineTrack TextSwitcherMixerBehaviour::make_track(
    std::string name, std::vector<engine::TimelineClip> clips) {
  return {std::move(name), std::move(clips),
          [] { return std::make_shared<TextSwitcherMixerBehaviour>(); }};
}

}  // namespace game
