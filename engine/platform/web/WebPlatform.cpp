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
// clang-format on

namespace engine {

void WebPlatform::quit() {
  if (quit_) return;
  quit_ = true;
  sw_web_quit(page_object_.c_str());
}

bool WebPlatform::launch_browser(const std::string& url) {
  sw_web_open_url(url.c_str());
  return true;
}

}  // namespace engine
