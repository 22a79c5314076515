#include "engine/prefs/FilePrefsBackend.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kFormatVersion = 1;

std::string errno_text(int err) {
  return std::generic_category().message(err);
}

// A JSON rendering of `value` short enough for a log line; the escaping keeps newlines in keys
// from splitting the line.
std::string for_log(const json& value) {
  constexpr std::size_t kMaxChars = 60;
  std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() > kMaxChars) text = text.substr(0, kMaxChars) + "...";
  return text;
}

enum class ReadStatus { Ok, Missing, Failed };

ReadStatus read_file(const fs::path& path, std::string& bytes, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadStatus::Missing;
    error = "cannot open it: " + errno_text(errno);
    return ReadStatus::Failed;
  }
  char chunk[4096];  // bytes; kept small for targets with small stacks (web builds)
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n > 0) {
      bytes.append(chunk, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      error = "cannot read it: " + errno_text(errno);
      ::close(fd);
      return ReadStatus::Failed;
    }
  }
  ::close(fd);
  return ReadStatus::Ok;
}

// What a failed step of a save reports: a line for the log and the errno behind it.
struct Failure {
  std::string what;  // empty: no failure
  int err = 0;
};

// Writes `bytes` to `target` so that, whatever happens midway, `target` holds either its old or
// its new contents: the bytes go to `temp` (in the same directory, so the rename cannot cross
// file systems), reach the disk, and only then replace `target`.
Failure write_file_atomically(const fs::path& dir, const fs::path& temp, const fs::path& target,
                              std::string_view bytes) {
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return {"cannot create " + temp.string() + ": " + errno_text(errno), errno};
  auto fail = [&](std::string what, int err, bool close_fd) {
    if (close_fd) ::close(fd);
    ::unlink(temp.c_str());
    return Failure{what + " " + temp.string() + ": " + errno_text(err), err};
  };
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write", errno, true);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return fail("cannot flush", errno, true);
  // close() can report a delayed write error (NFS, quotas).
  if (::close(fd) != 0) return fail("cannot close", errno, false);
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail("cannot rename", errno, false);

  // The rename is only durable once the directory entry is on disk.
  const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) {
    return {"cannot open " + dir.string() + " to flush it: " + errno_text(errno), errno};
  }
  // EINVAL: the file system cannot flush directories; there is nothing more to do.
  const bool flushed = ::fsync(dir_fd) == 0 || errno == EINVAL;
  const int flush_error = errno;
  ::close(dir_fd);
  if (!flushed)
    return {"cannot flush " + dir.string() + ": " + errno_text(flush_error), flush_error};
  return {};
}

// The words the player's notice gives for a failed save.
std::string reason_for_player(int err) {
  switch (err) {
    case ENOSPC:
      return "the disk is full";
    case EDQUOT:
      return "the disk quota is used up";
    case EROFS:
      return "the save folder is read-only";
    case EACCES:
    case EPERM:
      return "no permission to write the save folder";
    case EIO:
      return "the disk reported an error";
    case ENOTDIR:
    case EEXIST:
    case ENOENT:
      return "the save folder cannot be made";
    default:
      return "the save file cannot be written";
  }
}

// Fills `out` from the file's bytes; returns "" or what is wrong with them.
std::string decode(const std::string& bytes, PrefsData& out) {
  json root;
  try {
    root = json::parse(bytes);
  } catch (const json::parse_error& e) {
    // what() starts with "[json.exception.parse_error.101] ", which says nothing to a player.
    const std::string_view what = e.what();
    const std::size_t tag_end = what.find("] ");
    return std::string(tag_end == std::string_view::npos ? what : what.substr(tag_end + 2));
  }
  if (!root.is_object()) return "the top level is not a JSON object";

  bool has_version = false;
  for (const auto& [member, value] : root.items()) {
    if (member == "version") {
      if (value != kFormatVersion) return "unsupported version " + for_log(value);
      has_version = true;
    } else if (member == "ints") {
      if (!value.is_object()) return "\"ints\" is not an object";
      for (const auto& [key, number] : value.items()) {
        // Out-of-range integers count as damage: silently clamping would change the setting.
        const bool fits =
            (number.is_number_unsigned() &&
             number.get<std::uint64_t>() <=
                 static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) ||
            (number.is_number_integer() && !number.is_number_unsigned() &&
             number.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
             number.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
        if (!fits) {
          return "ints " + for_log(json(key)) + " is " + for_log(number) + ", not a 32-bit integer";
        }
        out.emplace(key, number.get<std::int32_t>());
      }
    } else if (member == "texts") {
      if (!value.is_object()) return "\"texts\" is not an object";
      for (const auto& [key, text] : value.items()) {
        if (!text.is_string())
          return "texts " + for_log(json(key)) + " is " + for_log(text) + ", not a string";
        if (!out.emplace(key, text.get<std::string>()).second) {
          return for_log(json(key)) + " is both in \"ints\" and in \"texts\"";
        }
      }
    } else {
      return "unexpected member " + for_log(json(member));
    }
  }
  if (!has_version) return "no \"version\" member";
  return "";
}

std::string encode(const PrefsData& data) {
  json root = {{"version", kFormatVersion}, {"ints", json::object()}, {"texts", json::object()}};
  json& ints = root["ints"];
  json& texts = root["texts"];
  for (const auto& [key, value] : data) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
      ints[key] = *number;
    } else {
      texts[key] = std::get<std::string>(value);
    }
  }
  constexpr int kIndent = 2;  // spaces; keeps the file readable by a player who opens it
  try {
    return root.dump(kIndent) + "\n";
  } catch (const json::type_error&) {
    // JSON strings must be UTF-8. Saving a readable approximation beats refusing every save.
    Log::once(LogLevel::Warning, "prefs-invalid-utf8",
              "prefs: a key or text is not valid UTF-8; its bad bytes are saved as U+FFFD");
    return root.dump(kIndent, ' ', false, json::error_handler_t::replace) + "\n";
  }
}

// The current UTC time as 20261223T051223Z: sortable, and free of ':' for file systems that
// reject it.
std::string utc_stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  const std::size_t n = std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return std::string(text, n);
}

bool path_is_free(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() == fs::file_type::not_found;
}

}  // namespace

FilePrefsBackend::FilePrefsBackend(std::filesystem::path dir)
    : dir_(dir.empty() ? fs::path(".") : std::move(dir)),
      file_(dir_ / "prefs.json"),
      temp_file_(dir_ / "prefs.json.tmp") {}

PrefsData FilePrefsBackend::load() {
  try {
    // A temp file is what an interrupted save leaves; the real file still holds the last
    // complete save, so the temp file carries nothing worth keeping.
    std::error_code ignored;
    fs::remove(temp_file_, ignored);

    std::string bytes;
    std::string error;
    switch (read_file(file_, bytes, error)) {
      case ReadStatus::Missing:
        return {};
      case ReadStatus::Failed:
        if (path_is_free(file_)) {
          // Nothing to set aside: the directory itself is out of reach.
          Log::warning("prefs: cannot read " + file_.string() + " (" + error +
                       "); starting from defaults");
        } else {
          set_aside(error);
        }
        return {};
      case ReadStatus::Ok:
        break;
    }
    PrefsData data;
    const std::string problem = decode(bytes, data);
    if (!problem.empty()) {
      set_aside(problem);
      return {};
    }
    return data;
  } catch (const std::exception& e) {
    Log::warning("prefs: cannot load " + file_.string() + " (" + e.what() +
                 "); starting from defaults");
    return {};
  }
}

void FilePrefsBackend::set_aside(const std::string& reason) {
  const std::string stamp = utc_stamp();
  std::string why = "no free name";
  // Several damaged files within one second get numbered names.
  constexpr int kMaxAttempts = 100;
  for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
    fs::path aside = file_;
    aside += ".damaged-" + stamp + (attempt > 1 ? "-" + std::to_string(attempt) : "");
    if (!path_is_free(aside)) continue;
    std::error_code ec;
    fs::rename(file_, aside, ec);
    if (!ec) {
      Log::warning("prefs: " + file_.string() + " is damaged (" + reason + "); moved it to " +
                   aside.filename().string() + " and starting from defaults");
      return;
    }
    why = ec.message();
    break;
  }
  Log::warning("prefs: " + file_.string() + " is damaged (" + reason +
               ") and could not be moved aside (" + why +
               "); starting from defaults, the next save replaces it");
}

bool FilePrefsBackend::save(const PrefsData& data) {
  Failure failure;
  try {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
      failure = {"cannot create directory " + dir_.string() + ": " + ec.message(), ec.value()};
    } else {
      failure = write_file_atomically(dir_, temp_file_, file_, encode(data));
    }
  } catch (const std::exception& e) {
    failure = {e.what(), 0};
  }

  if (failure.what.empty()) {
    if (!last_failure_.empty()) Log::info("prefs: saved " + file_.string() + " again");
    last_failure_.clear();
    status_ = {};
    return true;
  }
  status_ = {false, reason_for_player(failure.err)};
  if (failure.what != last_failure_) {
    Log::error("prefs: cannot save " + file_.string() + " (" + failure.what +
               "); trying again later");
    last_failure_ = failure.what;
  }
  return false;
}

std::filesystem::path FilePrefsBackend::default_dir() {
  // The XDG base-directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (data_home != nullptr && fs::path(data_home).is_absolute()) {
    return fs::path(data_home) / "skipwagon";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return fs::path(home) / ".local" / "share" / "skipwagon";
  Log::warning("prefs: neither XDG_DATA_HOME nor HOME is set; keeping preferences in ./skipwagon");
  return fs::path("skipwagon");
}

}  // namespace engine
