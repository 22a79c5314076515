#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The few file operations the file store makes, one call per system call, so that tests can
// record a save, fail any step of it with an errno, and replay what a power loss could leave.
// Every call returns 0 or an errno value; none throws.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  struct ReadResult {
    int err = 0;             // ENOENT: nothing there; other values: it could not be read
    bool regular = true;     // false: a directory, FIFO, device or socket (never read)
    bool too_large = false;  // more than the limit: not read to the end
    std::string bytes;
  };
  // Reads a regular file (through symlinks) of at most `max_bytes`, never blocking on a FIFO
  // and never reading a device.
  virtual ReadResult read_file(const std::filesystem::path& path, std::size_t max_bytes) = 0;

  // One directory; EEXIST when something is already there.
  virtual int make_dir(const std::filesystem::path& dir) = 0;
  // Creates a new file for writing (never an existing one: EEXIST); `handle` names it for the
  // calls below.
  virtual int create_new(const std::filesystem::path& path, int& handle) = 0;
  virtual int write(int handle, std::string_view bytes) = 0;
  // Flushes the file's data to the disk.
  virtual int sync(int handle) = 0;
  virtual int close(int handle) = 0;
  // Replaces `to` with `from` in one step.
  virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Flushes a directory's entries (the names created, renamed or removed in it) to the disk.
  virtual int sync_dir(const std::filesystem::path& dir) = 0;
  virtual int remove(const std::filesystem::path& path) = 0;
  // Whether anything (a dangling symlink too) has this name.
  virtual bool exists(const std::filesystem::path& path) = 0;
  // The names in `dir`; empty when it cannot be listed.
  virtual std::vector<std::string> list(const std::filesystem::path& dir) = 0;
  // Takes an exclusive lock on `path` (created when missing) that lasts as long as this object,
  // without waiting: EWOULDBLOCK while another program (or another FileSystem object) holds it.
  virtual int lock(const std::filesystem::path& path) = 0;

  // The machine's own file system (POSIX calls).
  static std::unique_ptr<FileSystem> posix();
};

}  // namespace engine
