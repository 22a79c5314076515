#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/timeline/TimelineTrack.h"
#include "engine/timeline/TrackMixer.h"
#include "engine/ui/Text.h"

namespace game {

// Mixes a cutscene's text track (TextSwitcherBehaviour clips) into its text widget: colour and
// font size are blended by the clips' weights with the widget's own values; the strongest
// clip's text is printed letter by letter through the RepeatingTimer.
//
// After a stretch with no clip, the next clip clears the widget and prints from its first
// letter; in a stretch with no clip the widget shows its own text again; a clip that follows
// another without a gap appends to what is shown, continuing at the letter index the first one
// reached. Letters are UTF-8 code points.
class TextSwitcherMixerBehaviour : public engine::TrackMixer,
                                   public std::enable_shared_from_this<TextSwitcherMixerBehaviour> {
 public:
  engine::Color m_DefaultColor;
  int m_DefaultFontSize = 0;
  std::string m_DefaultText;
  engine::Ref<engine::Text> m_TrackBinding;
  bool m_FirstFrameHappened = false;
  std::string myString;
  std::int32_t i = 0;
  bool justOneTime = true;

  void process_frame(const FrameInfo& info, const std::vector<Input>& inputs,
                     engine::Object* binding) override;
  void on_graph_stop(engine::Object* binding) override;

  // Appends letter i of myString to the widget and advances i; past the end, nothing.
  void PrintMessage();

  // A text track over `clips` (each carrying a TextSwitcherBehaviour) with this mixer.
  static engine::TimelineTrack make_track(std::string name,
                                          std::vector<engine::TimelineClip> clips);
};

}  // namespace game
