#pragma once

#include <filesystem>
#include <string>

#include "engine/prefs/PrefsBackend.h"

namespace engine {

// Keeps the data in `<dir>/prefs.json`:
//   {"version": 1, "ints": {"key": 3, ...}, "texts": {"key": "value", ...}}
// Saves replace the file atomically (temp file, fsync, rename, fsync of the directory), so after a
// crash or power loss the file holds either the previous or the new data, never a mix. A file
// that cannot be used is renamed to `prefs.json.damaged-<UTC time>` and the game starts from
// defaults; the next save writes a fresh file.
class FilePrefsBackend : public PrefsBackend {
 public:
  // The directory (and its parents) is created on the first save.
  explicit FilePrefsBackend(std::filesystem::path dir);

  PrefsData load() override;
  bool save(const PrefsData& data) override;
  std::string describe() const override { return file_.string(); }
  SaveStatus status() const override { return status_; }

  const std::filesystem::path& file() const { return file_; }

  // $XDG_DATA_HOME/skipwagon when XDG_DATA_HOME is set and absolute, else
  // $HOME/.local/share/skipwagon.
  static std::filesystem::path default_dir();

 private:
  void set_aside(const std::string& reason);

  std::filesystem::path dir_;
  std::filesystem::path file_;
  std::filesystem::path temp_file_;
  // The failure the last save logged; the engine saves every frame, and a lasting failure (a
  // full disk, say) should be logged once rather than 60 times a second.
  std::string last_failure_;
  SaveStatus status_;
};

}  // namespace engine
