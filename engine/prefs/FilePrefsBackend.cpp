#include "engine/prefs/FilePrefsBackend.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kFormatVersion = 1;

std::string errno_text(int err) {
  return std::generic_category().message(err);
}

// What a value from the file is, for a log line, without rendering it: a nested value could be
// deep enough to overflow the stack of a recursive dump, and its text is the player's, not ours.
std::string describe_value(const json& value) {
  switch (value.type()) {
    case json::value_t::object:
      return "an object";
    case json::value_t::array:
      return "an array";
    case json::value_t::string:
      return "the text " + Log::quote(value.get_ref<const std::string&>(), 40);
    case json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case json::value_t::null:
      return "null";
    case json::value_t::number_float:
      return "a fraction";
    default:
      return value.dump();  // an integer: a few digits
  }
}

// Thrown from the parser's callback to stop reading a file nested deeper than the format goes,
// or one that names a key twice in an object (which a parser would otherwise settle silently).
struct TooDeep {};
struct TwiceNamed {
  std::string key;
};

}  // namespace

std::string FilePrefsBackend::decode(std::string_view bytes, PrefsData& out) {
  json root;
  try {
    // The format is three levels deep; stopping far below the stack's limit also keeps every
    // later walk over the value (comparison, destruction) shallow.
    std::vector<std::set<std::string>> keys;  // per open object
    root = json::parse(bytes, [&keys](int depth, json::parse_event_t event, json& parsed) {
      if (depth > kMaxDepth) throw TooDeep{};
      if (event == json::parse_event_t::object_start) {
        keys.emplace_back();
      } else if (event == json::parse_event_t::object_end) {
        if (!keys.empty()) keys.pop_back();
      } else if (event == json::parse_event_t::key && !keys.empty() && parsed.is_string()) {
        if (!keys.back().insert(parsed.get<std::string>()).second) {
          throw TwiceNamed{parsed.get<std::string>()};
        }
      }
      return true;
    });
  } catch (const TooDeep&) {
    return "it is nested deeper than " + std::to_string(kMaxDepth) + " levels";
  } catch (const TwiceNamed& twice) {
    return "the key " + Log::quote(twice.key, 40) + " appears twice in one object";
  } catch (const json::parse_error& e) {
    // The library's message quotes the bytes it last read: the file's text, not ours to log.
    return "it is not valid JSON (at byte " + std::to_string(e.byte) + ")";
  } catch (const json::exception&) {
    // A number beyond any double ("1e999") is out_of_range, not a parse error.
    return "it holds a number JSON cannot represent";
  }
  if (!root.is_object()) return "the top level is not a JSON object";

  bool has_version = false;
  for (const auto& [member, value] : root.items()) {
    if (member == "version") {
      if (!value.is_number_integer() || value != kFormatVersion) {
        return "unsupported version: " + describe_value(value);
      }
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
          return "ints " + Log::quote(key, 40) + " is " + describe_value(number) +
                 ", not a 32-bit integer";
        }
        out.emplace(key, number.get<std::int32_t>());
      }
    } else if (member == "texts") {
      if (!value.is_object()) return "\"texts\" is not an object";
      for (const auto& [key, text] : value.items()) {
        if (!text.is_string())
          return "texts " + Log::quote(key, 40) + " is " + describe_value(text) + ", not a text";
        if (!out.emplace(key, text.get<std::string>()).second) {
          return Log::quote(key, 40) + " is both in \"ints\" and in \"texts\"";
        }
      }
    } else {
      return "unexpected member " + Log::quote(member, 40);
    }
  }
  if (!has_version) return "no \"version\" member";
  return "";
}

namespace {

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

// The words the player's notice gives for a lock file this copy cannot use.
std::string lock_reason_for_player(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
      return "no permission to open the save's lock file";
    case EROFS:
      return "the save folder is read-only";
    case ENOLCK:
    case EOPNOTSUPP:
    case ENOSYS:
    case EINVAL:
      return "the save folder cannot be locked";
    default:
      return "the save's lock file cannot be used";
  }
}

constexpr const char* kTempPrefix = "prefs.json.tmp";
constexpr const char* kAnotherCopy = "another copy of the game is using this save";
constexpr const char* kUnreadable = "the save file cannot be read";

}  // namespace

FilePrefsBackend::FilePrefsBackend(std::filesystem::path dir, std::unique_ptr<FileSystem> files)
    : dir_(dir.empty() ? fs::path(".") : std::move(dir)),
      file_(dir_ / "prefs.json"),
      files_(files ? std::move(files) : FileSystem::posix()) {}

FilePrefsBackend::~FilePrefsBackend() = default;

void FilePrefsBackend::report(const std::string& cause, const std::string& line) {
  if (cause != last_failure_) Log::error(line);
  last_failure_ = cause;
}

bool FilePrefsBackend::take_lock() {
  if (access_ == Access::Owner) return true;
  const fs::path lock = dir_ / "prefs.lock";
  const int err = files_->lock(lock);
  if (err == 0) {
    access_ = Access::Owner;
    return true;
  }
  if (err == EWOULDBLOCK || err == EAGAIN) {
    if (access_ != Access::AnotherCopy) {
      Log::warning("prefs: " + file_.string() +
                   " is in use by another copy of the game; this copy plays on without saving, "
                   "so the other copy's progress is never written over");
    }
    access_ = Access::AnotherCopy;
    status_ = {false, kAnotherCopy};
    return false;
  }
  // Without the lock nothing keeps a second copy from saving over this one, or this one over
  // a second copy's progress.
  access_ = Access::NoLock;
  status_ = {false, lock_reason_for_player(err)};
  report("lock: " + errno_text(err),
         "prefs: cannot lock " + lock.string() + " (" + errno_text(err) +
             "); this copy plays on without saving, since without the lock another copy of the "
             "game could write over its progress or it over theirs");
  return false;
}

bool FilePrefsBackend::claim() {
  if (access_ == Access::Owner) return true;
  if (access_ == Access::Unreadable) return false;  // said at load
  std::string failure;
  try {
    const int err = make_dirs(failure);
    if (err != 0) {
      status_ = {false, reason_for_player(err)};
      report(failure,
             "prefs: cannot save " + file_.string() + " (" + failure + "); trying again later");
      return false;
    }
    return take_lock();
  } catch (const std::exception& e) {
    status_ = {false, reason_for_player(-1)};
    report(e.what(), "prefs: cannot save " + file_.string() + " (" + e.what() + ")");
    return false;
  }
}

PrefsData FilePrefsBackend::load() {
  try {
    status_ = {};
    loaded_unlocked_ = true;
    loaded_no_folder_ = !files_->exists(dir_);
    if (!loaded_no_folder_) {
      if (!take_lock()) {
        // Reading is safe; moving files or cleaning up is the other copy's business.
        FileSystem::ReadResult r = files_->read_file(file_, kMaxFileBytes);
        PrefsData data;
        if (r.err == 0 && r.regular && !r.too_large && decode(r.bytes, data).empty()) return data;
        return {};
      }
      if (access_ == Access::Owner) {
        loaded_unlocked_ = false;
        // Temporary files are what interrupted saves leave; the real file still holds the last
        // complete save. Only the lock's holder saves, so none of them is another copy's.
        for (const std::string& name : files_->list(dir_)) {
          if (name.rfind(kTempPrefix, 0) == 0) files_->remove(dir_ / name);
        }
      }
    }

    FileSystem::ReadResult r = files_->read_file(file_, kMaxFileBytes);
    // ENOTDIR: a file stands where a parent folder should be, so no save can be there either.
    if (r.err == ENOENT || r.err == ENOTDIR) return {};
    if (r.err != 0) {
      // Permissions, a disk error: the file may be intact. Keep it, and do not write over it
      // with the defaults.
      access_ = Access::Unreadable;
      status_ = {false, kUnreadable};
      Log::warning("prefs: cannot read " + file_.string() + " (" + errno_text(r.err) +
                   "); it is left as it is, and this run plays on the defaults without saving");
      return {};
    }
    if (!r.regular) {
      set_aside("it is not a regular file");
      return {};
    }
    if (r.too_large) {
      set_aside("it is larger than " + std::to_string(kMaxFileBytes) + " bytes");
      return {};
    }
    PrefsData data;
    const std::string problem = decode(r.bytes, data);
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
    if (files_->exists(aside)) continue;
    const int err = files_->rename(file_, aside);
    if (err == 0) {
      files_->sync_dir(dir_);
      Log::warning("prefs: " + file_.string() + " is damaged (" + reason + "); moved it to " +
                   aside.filename().string() + " and starting from defaults");
      return;
    }
    why = errno_text(err);
    break;
  }
  Log::warning("prefs: " + file_.string() + " is damaged (" + reason +
               ") and could not be moved aside (" + why +
               "); starting from defaults, the next save replaces it");
}

int FilePrefsBackend::make_dirs(std::string& failure) {
  // Each folder made is only durable once the entry in its parent is on disk.
  fs::path walked;
  for (const fs::path& part : dir_) {
    walked /= part;
    if (files_->exists(walked)) continue;
    int err = files_->make_dir(walked);
    if (err == EEXIST) continue;
    if (err == 0) {
      const fs::path parent = walked.has_parent_path() ? walked.parent_path() : fs::path(".");
      err = files_->sync_dir(parent.empty() ? fs::path(".") : parent);
    }
    if (err != 0) {
      failure = "cannot create directory " + walked.string() + ": " + errno_text(err);
      return err;
    }
  }
  return 0;
}

int FilePrefsBackend::write_atomically(std::string_view bytes, std::string& failure) {
  // A name no other save (of this or another process) uses, and never an existing file.
  const fs::path temp = dir_ / (std::string(kTempPrefix) + "-" + std::to_string(::getpid()) + "-" +
                                std::to_string(++temp_count_));
  // The failure names the step, not the temp file: each try has a new one, and the words are
  // what tells one lasting failure from another.
  int handle = -1;
  int err = files_->create_new(temp, handle);
  if (err != 0) {
    failure = "cannot create the temporary file: " + errno_text(err);
    return err;
  }
  auto fail = [&](const char* what, int e, bool close_it) {
    if (close_it) files_->close(handle);
    files_->remove(temp);
    failure = std::string(what) + " the temporary file: " + errno_text(e);
    return e;
  };
  if ((err = files_->write(handle, bytes)) != 0) return fail("cannot write", err, true);
  if ((err = files_->sync(handle)) != 0) return fail("cannot flush", err, true);
  if ((err = files_->close(handle)) != 0) return fail("cannot close", err, false);
  if ((err = files_->rename(temp, file_)) != 0) return fail("cannot rename", err, false);
  // The rename is only durable once the directory entry is on disk.
  if ((err = files_->sync_dir(dir_)) != 0) {
    failure = "cannot flush " + dir_.string() + ": " + errno_text(err);
    return err;
  }
  return 0;
}

bool FilePrefsBackend::save(const PrefsData& data) {
  if (access_ == Access::Unreadable) return false;  // said once, at load
  if (!claim()) return false;
  // A load that found no folder read nothing; while nothing is stored, nothing it read is stale.
  if (loaded_unlocked_ && loaded_no_folder_ && !files_->exists(file_)) loaded_unlocked_ = false;
  if (loaded_unlocked_) {
    // The caller's data came from a load without the lock: writing it would put back whatever
    // another copy changed since. Prefs loads again first (take-over); nothing else should call.
    Log::error("prefs: refused to save " + file_.string() +
               " from values read while another copy held it; load it again first");
    status_ = {false, "the save could not be written"};
    return false;
  }
  std::string failure;
  int err = 0;
  try {
    err = write_atomically(encode(data), failure);
  } catch (const std::exception& e) {
    failure = e.what();
    err = -1;
  }

  if (err == 0) {
    if (!last_failure_.empty()) Log::info("prefs: saved " + file_.string() + " again");
    last_failure_.clear();
    status_ = {};
    return true;
  }
  status_ = {false, reason_for_player(err)};
  report(failure,
         "prefs: cannot save " + file_.string() + " (" + failure + "); trying again later");
  return false;
}

std::filesystem::path FilePrefsBackend::default_dir(std::string_view app_id) {
  const fs::path app(app_id);
  // The XDG base-directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (data_home != nullptr && fs::path(data_home).is_absolute()) {
    return fs::path(data_home) / app;
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return fs::path(home) / ".local" / "share" / app;
  Log::warning("prefs: neither XDG_DATA_HOME nor HOME is set; keeping preferences in ./" +
               app.string());
  return app;
}

std::string FilePrefsBackend::encode(const PrefsData& data) {
  return engine::encode(data);
}

}  // namespace engine
