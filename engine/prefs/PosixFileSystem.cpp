#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/prefs/FileSystem.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PosixFileSystem final : public FileSystem {
 public:
  ~PosixFileSystem() override {
    if (lock_fd_ >= 0) ::close(lock_fd_);
  }

  ReadResult read_file(const fs::path& path, std::size_t max_bytes) override {
    ReadResult r;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
      r.err = errno;
      return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
      r.err = errno;
    } else if (!S_ISREG(st.st_mode)) {
      r.regular = false;
    } else if (static_cast<std::size_t>(st.st_size) > max_bytes) {
      r.too_large = true;
    } else {
      char chunk[4096];  // bytes; kept small for targets with small stacks (web builds)
      for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
          r.bytes.append(chunk, static_cast<std::size_t>(n));
          // The file may grow while it is read.
          if (r.bytes.size() > max_bytes) {
            r.too_large = true;
            r.bytes.clear();
            break;
          }
        } else if (n == 0) {
          break;
        } else if (errno != EINTR) {
          r.err = errno;
          r.bytes.clear();
          break;
        }
      }
    }
    ::close(fd);
    return r;
  }

  int make_dir(const fs::path& dir) override { return ::mkdir(dir.c_str(), 0755) == 0 ? 0 : errno; }

  int create_new(const fs::path& path, int& handle) override {
    handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    return handle >= 0 ? 0 : errno;
  }

  int write(int handle, std::string_view bytes) override {
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t n = ::write(handle, bytes.data() + done, bytes.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += static_cast<std::size_t>(n);
    }
    return 0;
  }

  int sync(int handle) override { return ::fsync(handle) == 0 ? 0 : errno; }
  // close() can report a delayed write error (NFS, quotas).
  int close(int handle) override { return ::close(handle) == 0 ? 0 : errno; }

  int rename(const fs::path& from, const fs::path& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }

  int sync_dir(const fs::path& dir) override {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // EINVAL: this file system cannot flush directories; there is nothing more to do.
    const int err = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return err;
  }

  int remove(const fs::path& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

  bool exists(const fs::path& path) override {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
  }

  std::vector<std::string> list(const fs::path& dir) override {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
    return names;
  }

  int lock(const fs::path& path) override {
    if (lock_fd_ >= 0) return 0;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    // flock locks belong to the open file, so a second FileSystem in the same process is
    // refused just as a second program is.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      ::close(fd);
      return err;
    }
    lock_fd_ = fd;
    return 0;
  }

 private:
  int lock_fd_ = -1;
};

}  // namespace

std::unique_ptr<FileSystem> FileSystem::posix() {
  return std::make_unique<PosixFileSystem>();
}

}  // namespace engine
