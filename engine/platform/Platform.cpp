#include "engine/platform/Platform.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
Platform*& current_platform() {
  static Platform* p = nullptr;
  return p;
}
}  // namespace

Platform::Platform() {
  current_platform() = this;
}

Platform::~Platform() {
  if (current_platform() == this) current_platform() = nullptr;
}

void Platform::vibrate(double seconds, float strength) {
  ++vibrations_asked_;
  if (!can_vibrate() || seconds <= 0.0) return;
  do_vibrate(seconds, strength < 0.0f ? 0.0f : strength > 1.0f ? 1.0f : strength);
}

Platform* Platform::current() {
  return current_platform();
}

std::string Platform::store_url(std::string_view path, std::string_view query) const {
  std::string url = "https://" + store_host_ + std::string(path);
  if (!query.empty()) url += "?" + std::string(query);
  return url;
}

bool Platform::is_allowed_url(std::string_view url) const {
  // Store pages are short; a browser launcher is often a shell script, so nothing longer or
  // stranger than a store address reaches it.
  constexpr std::size_t kMaxChars = 2048;
  if (url.size() > kMaxChars) return false;
  const std::string_view scheme = "https://";
  if (url.substr(0, scheme.size()) != scheme) return false;
  const std::string_view rest = url.substr(scheme.size());
  const std::size_t end = rest.find_first_of("/?#");
  const std::string_view host = rest.substr(0, end);
  // Also rejects "user@host", "host:port", "host."; with no store host named, nothing is allowed.
  if (store_host_.empty() || host != store_host_) return false;
  for (char c : rest.substr(host.size())) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    // Unreserved characters and those a store path or query needs; no quotes, spaces,
    // backslashes, '$', '`', ';', '|', '(' or ')' that a shell or a parser could act on.
    if (!plain && std::string_view("-._~/?#=&%+,").find(c) == std::string_view::npos) return false;
  }
  return true;
}

bool Platform::open_url(std::string_view url) {
  const std::string u(url);
  if (!is_allowed_url(u)) {
    Log::warning("refused to open " + Log::quote(u) + ": only https addresses on " + store_host_ +
                 " are opened");
    return false;
  }
  if (!launch_browser(u)) {
    Log::warning("could not open " + Log::quote(u));
    return false;
  }
  return true;
}

}  // namespace engine
