#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/FileSystem.h"
#include "engine/prefs/PrefsBackend.h"

namespace engine {

// Keeps the data in `<dir>/prefs.json`:
//   {"version": 1, "ints": {"key": 3, ...}, "texts": {"key": "value", ...}}
// Saves replace the file atomically (a temp file of a name no other save uses, fsync, rename,
// fsync of the directory), so after a crash or power loss the file holds either the previous or
// the new data, never a mix.
// - A file that cannot be used (not JSON, not this format, nested too deep, larger than
//   kMaxFileBytes, not a regular file) is renamed to `prefs.json.damaged-<UTC time>` and the
//   game starts from defaults; the next save writes a fresh file.
// - A file that cannot be read (permissions, a disk error) is not damaged: it stays where it
//   is, the game plays on the defaults, and nothing is saved over it in this run.
// - The first copy of the game on a data folder holds `prefs.lock`; a second copy reads the
//   saved values but never saves them, so neither copy's saves can clobber the other's. When
//   it gets the lock later (claim()), it must load again before a save is taken.
// - A lock file that cannot be opened or locked (another user's, read-only, a file system
//   without locks) means no saving either: without the lock nothing keeps another copy out.
// Every failure is logged and reported through status().
class FilePrefsBackend : public PrefsBackend {
 public:
  // A store the game writes is a few hundred bytes; anything past 1 MiB is not one.
  static constexpr std::size_t kMaxFileBytes = 1 << 20;
  // Levels of nesting the decoder accepts; the format has three.
  static constexpr int kMaxDepth = 8;

  // The directory (and its parents) is created on the first save. `files` defaults to the
  // machine's file system.
  explicit FilePrefsBackend(std::filesystem::path dir, std::unique_ptr<FileSystem> files = {});
  ~FilePrefsBackend() override;

  PrefsData load() override;
  bool save(const PrefsData& data) override;
  std::string describe() const override { return file_.string(); }
  SaveStatus status() const override { return status_; }
  bool held() const override { return access_ == Access::Owner && !loaded_unlocked_; }
  bool claim() override;

  const std::filesystem::path& file() const { return file_; }

  // Fills `out` from a file's bytes; returns "" or what is wrong with them, in words safe for
  // a log line (never the file's own bytes unescaped).
  static std::string decode(std::string_view bytes, PrefsData& out);

  // The folder of the application `app_id`: $XDG_DATA_HOME/<app_id> when XDG_DATA_HOME is set
  // and absolute, else $HOME/.local/share/<app_id>.
  static std::filesystem::path default_dir(std::string_view app_id);

  // The text decode() reads back: the browser's storage keeps the same text in one item.
  static std::string encode(const PrefsData& data);

 private:
  enum class Access { Unknown, Owner, AnotherCopy, NoLock, Unreadable };

  bool take_lock();
  // Logs a failure the first time its cause is seen (a lasting one is not logged per retry).
  void report(const std::string& cause, const std::string& line);
  void set_aside(const std::string& reason);
  int make_dirs(std::string& failure);
  int write_atomically(std::string_view bytes, std::string& failure);

  std::filesystem::path dir_;
  std::filesystem::path file_;
  std::unique_ptr<FileSystem> files_;
  Access access_ = Access::Unknown;
  int temp_count_ = 0;
  // The last load() ran without the lock: what it read may be stale, so no save until a load
  // under the lock.
  bool loaded_unlocked_ = false;
  bool loaded_no_folder_ = false;  // ... because it found no folder to lock
  // The cause of the failure logged last ("" while saving works): a step and an errno, never
  // a temp file's name, so a lasting failure (a full disk, say) is logged once.
  std::string last_failure_;
  SaveStatus status_;
};

}  // namespace engine
