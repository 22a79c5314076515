#include "engine/platform/web/WebPlatform.h"

#include <emscripten/emscripten.h>

// The address arrives as a C string and is passed to window.open as a value; no script text is
// ever built from it. A page opened with noopener gets no handle back to this one (and
// window.open returns null then, so a blocked pop-up cannot be told from an opened one).
// clang-format off: the bodies are JavaScript, which clang-format would mangle
EM_JS(void, sw_web_open_url, (const char* url),
      { window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer'); });
EM_JS(void, sw_web_quit, (const char* page_object), {
  const page = window[UTF8ToString(page_object)];
  if (page) page.ended();
});
// A phone's motor has no strength: the pulse is the duration alone. A gamepad's dual rumble
// takes both motors' magnitudes, 0 to 1. JavaScript bodies, left as written:
// clang-format off
EM_JS(int, sw_web_can_vibrate, (), {
  if (typeof navigator.vibrate === 'function') return 1;
  const pads = navigator.getGamepads ? navigator.getGamepads() : [];
  for (const p of pads) if (p && p.vibrationActuator) return 1;
  return 0;
});
EM_JS(void, sw_web_vibrate, (int ms, double strength), {
  try {
    if (typeof navigator.vibrate === 'function') navigator.vibrate(ms);
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (const p of pads) {
      if (p && p.vibrationActuator && p.vibrationActuator.playEffect)
        p.vibrationActuator.playEffect('dual-rumble', {duration: ms, strongMagnitude: strength,
                                                        weakMagnitude: strength}).catch(() => {});
    }
  } catch (e) {}
});
// clang-format on

namespace engine {

void WebPlatform::quit() {
  if (quit_) return;
  quit_ = true;
  sw_web_quit(page_object_.c_str());
}

bool WebPlatform::can_vibrate() const {
  return sw_web_can_vibrate() != 0;
}

void WebPlatform::do_vibrate(double seconds, float strength) {
  sw_web_vibrate(static_cast<int>(seconds * 1000.0 + 0.5), static_cast<double>(strength));
}

bool WebPlatform::launch_browser(const std::string& url) {
  sw_web_open_url(url.c_str());
  return true;
}

}  // namespace engine
