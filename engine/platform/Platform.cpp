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

Platform* Platform::current() {
  return current_platform();
}

std::string Platform::store_url(std::string_view path, std::string_view query) const {
  std::string url = "https://" + store_host_ + std::string(path);
  if (!query.empty()) url += "?" + std::string(query);
  return url;
}

bool Platform::is_allowed_url(std::string_view url) const {
  const std::string_view scheme = "https://";
  if (url.substr(0, scheme.size()) != scheme) return false;
  const std::string_view rest = url.substr(scheme.size());
  const std::size_t end = rest.find_first_of("/?#");
  const std::string_view host = rest.substr(0, end);
  if (host != store_host_) return false;  // also rejects "user@host" and "host:port"
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f || c == '\\' || c == '"' || c == '\'' || c == '`') return false;
  }
  return true;
}

bool Platform::open_url(std::string_view url) {
  const std::string u(url);
  if (!is_allowed_url(u)) {
    Log::warning("refused to open '" + u + "': only https addresses on " + store_host_ +
                 " are opened");
    return false;
  }
  if (!launch_browser(u)) {
    Log::warning("could not open '" + u + "'");
    return false;
  }
  return true;
}

}  // namespace engine
