#pragma once

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/prefs/FileSystem.h"

namespace engine::test {

// What is on a disk: names (full paths) and the bytes of each file.
struct Disk {
  enum class Kind { File, Dir, Fifo, Device };
  struct Node {
    Kind kind = Kind::File;
    int inode = 0;
    auto operator<=>(const Node&) const = default;
  };
  std::map<std::string, Node> names{{"/", {Kind::Dir, 0}}};
  std::map<int, std::string> data;
  int next_inode = 1;

  void put_file(const std::string& path, const std::string& bytes) {
    names[path] = {Kind::File, next_inode};
    data[next_inode++] = bytes;
  }
  void put(const std::string& path, Kind kind) { names[path] = {kind, next_inode++}; }
  // Names and contents only: two disks that hold the same files under the same names are
  // one state, whatever their inode numbers.
  std::string key() const {
    std::string k;
    for (const auto& [name, node] : names) {
      k += name + "\n" + std::to_string(static_cast<int>(node.kind)) + "\n";
      if (node.kind == Kind::File) {
        const auto it = data.find(node.inode);
        k += (it == data.end() ? std::string() : it->second) + "\n";
      }
    }
    return k;
  }
};

// One call the store made, as the disk sees it.
struct FsOp {
  enum class Kind { MakeDir, Create, Write, Sync, Close, Rename, SyncDir, Remove, Lock };
  Kind kind;
  std::string a, b;  // paths (Rename: from a to b)
  int inode = 0;
  std::string bytes;  // Write
};

inline const char* op_name(FsOp::Kind k) {
  switch (k) {
    case FsOp::Kind::MakeDir:
      return "mkdir";
    case FsOp::Kind::Create:
      return "create";
    case FsOp::Kind::Write:
      return "write";
    case FsOp::Kind::Sync:
      return "fsync";
    case FsOp::Kind::Close:
      return "close";
    case FsOp::Kind::Rename:
      return "rename";
    case FsOp::Kind::SyncDir:
      return "fsync dir";
    case FsOp::Kind::Remove:
      return "unlink";
    case FsOp::Kind::Lock:
      return "lock";
  }
  return "?";
}

inline std::string parent_of(const std::string& path) {
  const std::string p = std::filesystem::path(path).parent_path().string();
  return p.empty() ? "/" : p;
}

// A file system in memory that records every change the store makes. `fault` can fail any
// operation with an errno (the operation then changes nothing); the `drop_*` switches make a
// call report success and do nothing, as if the store had never made it, to show which calls
// the store's safety rests on.
class MemoryFileSystem : public FileSystem {
 public:
  explicit MemoryFileSystem(Disk disk = {}) : disk_(std::move(disk)) {}

  std::function<int(const FsOp&)> fault;
  std::map<std::string, int> read_errors;  // path -> errno its reads fail with
  bool drop_file_sync = false, drop_rename = false, drop_dir_sync = false;
  int lock_error = 0;

  const Disk& disk() const { return disk_; }
  const std::vector<FsOp>& ops() const { return ops_; }
  void clear_ops() { ops_.clear(); }

  ReadResult read_file(const std::filesystem::path& path, std::size_t max_bytes) override {
    ReadResult r;
    if (const auto e = read_errors.find(path.string()); e != read_errors.end()) {
      r.err = e->second;
      return r;
    }
    const auto it = disk_.names.find(path.string());
    if (it == disk_.names.end()) {
      r.err = ENOENT;
    } else if (it->second.kind != Disk::Kind::File) {
      r.regular = false;
    } else if (disk_.data[it->second.inode].size() > max_bytes) {
      r.too_large = true;
    } else {
      r.bytes = disk_.data[it->second.inode];
    }
    return r;
  }

  int make_dir(const std::filesystem::path& dir) override {
    const std::string d = dir.string();
    if (disk_.names.count(d)) return EEXIST;
    if (int e = check_parent(d)) return e;
    FsOp op{FsOp::Kind::MakeDir, d, {}, disk_.next_inode, {}};
    if (int e = fail(op)) return e;
    disk_.put(d, Disk::Kind::Dir);
    ops_.push_back(op);
    return 0;
  }

  int create_new(const std::filesystem::path& path, int& handle) override {
    const std::string p = path.string();
    if (disk_.names.count(p)) return EEXIST;
    if (int e = check_parent(p)) return e;
    FsOp op{FsOp::Kind::Create, p, {}, disk_.next_inode, {}};
    if (int e = fail(op)) return e;
    handle = disk_.next_inode;
    disk_.put_file(p, "");
    open_.insert(handle);
    ops_.push_back(op);
    return 0;
  }

  int write(int handle, std::string_view bytes) override {
    if (!open_.count(handle)) return EBADF;
    FsOp op{FsOp::Kind::Write, {}, {}, handle, std::string(bytes)};
    if (int e = fail(op)) return e;
    disk_.data[handle] += bytes;
    ops_.push_back(op);
    return 0;
  }

  int sync(int handle) override {
    if (!open_.count(handle)) return EBADF;
    FsOp op{FsOp::Kind::Sync, {}, {}, handle, {}};
    if (int e = fail(op)) return e;
    if (!drop_file_sync) ops_.push_back(op);
    return 0;
  }

  int close(int handle) override {
    if (!open_.erase(handle)) return EBADF;
    FsOp op{FsOp::Kind::Close, {}, {}, handle, {}};
    if (int e = fail(op)) return e;
    ops_.push_back(op);
    return 0;
  }

  int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    const auto it = disk_.names.find(from.string());
    if (it == disk_.names.end()) return ENOENT;
    FsOp op{FsOp::Kind::Rename, from.string(), to.string(), it->second.inode, {}};
    if (int e = fail(op)) return e;
    if (drop_rename) return 0;
    const Disk::Node node = it->second;
    disk_.names.erase(it);
    disk_.names[to.string()] = node;
    ops_.push_back(op);
    return 0;
  }

  int sync_dir(const std::filesystem::path& dir) override {
    const auto it = disk_.names.find(dir.string());
    if (it == disk_.names.end()) return ENOENT;
    FsOp op{FsOp::Kind::SyncDir, dir.string(), {}, 0, {}};
    if (int e = fail(op)) return e;
    if (!drop_dir_sync) ops_.push_back(op);
    return 0;
  }

  int remove(const std::filesystem::path& path) override {
    const auto it = disk_.names.find(path.string());
    if (it == disk_.names.end()) return ENOENT;
    FsOp op{FsOp::Kind::Remove, path.string(), {}, it->second.inode, {}};
    if (int e = fail(op)) return e;
    disk_.names.erase(it);
    ops_.push_back(op);
    return 0;
  }

  bool exists(const std::filesystem::path& path) override {
    return disk_.names.count(path.string()) > 0;
  }

  std::vector<std::string> list(const std::filesystem::path& dir) override {
    std::vector<std::string> names;
    for (const auto& [name, node] : disk_.names) {
      if (name != "/" && parent_of(name) == dir.string()) {
        names.push_back(std::filesystem::path(name).filename().string());
      }
    }
    return names;
  }

  int lock(const std::filesystem::path& path) override {
    if (lock_error) return lock_error;
    // The lock file's bytes never matter; only its name is a change to the disk.
    if (!disk_.names.count(path.string())) {
      if (int e = check_parent(path.string())) return e;
      FsOp op{FsOp::Kind::Create, path.string(), {}, disk_.next_inode, {}};
      if (int e = fail(op)) return e;
      disk_.put_file(path.string(), "");
      ops_.push_back(op);
    }
    return 0;
  }

 private:
  int check_parent(const std::string& path) const {
    const auto it = disk_.names.find(parent_of(path));
    if (it == disk_.names.end()) return ENOENT;
    return it->second.kind == Disk::Kind::Dir ? 0 : ENOTDIR;
  }
  int fail(const FsOp& op) const { return fault ? fault(op) : 0; }

  Disk disk_;
  std::vector<FsOp> ops_;
  std::set<int> open_;
};

// Every disk a power loss could leave after the first `prefix` operations of `ops`, made on
// `start` (whose contents were all on the disk). Following POSIX, what a later fsync covered
// is on the disk; a directory change (mkdir, create, rename, unlink) not yet covered by an
// fsync of its directory may or may not have reached it, in any combination (so in any
// order); a file's unsynced writes may be lost, cut short, or reach the disk as zeros.
inline std::vector<Disk> crash_states(const Disk& start, const std::vector<FsOp>& ops,
                                      std::size_t prefix) {
  using K = FsOp::Kind;
  auto is_dir_change = [](K k) {
    return k == K::MakeDir || k == K::Create || k == K::Rename || k == K::Remove;
  };
  std::vector<std::size_t> pending_dir;
  std::vector<bool> durable(prefix, false);
  std::map<int, std::string> synced, unsynced;  // per inode: bytes an fsync covered, and after
  for (std::size_t i = 0; i < prefix; ++i) {
    const FsOp& op = ops[i];
    if (is_dir_change(op.kind)) {
      // Renames change two directories; both here are the same one.
      for (std::size_t j = i + 1; j < prefix; ++j) {
        if (ops[j].kind == K::SyncDir && ops[j].a == parent_of(op.a)) durable[i] = true;
      }
      if (!durable[i]) pending_dir.push_back(i);
    } else if (op.kind == K::Write) {
      unsynced[op.inode] += op.bytes;
    } else if (op.kind == K::Sync) {
      synced[op.inode] += unsynced[op.inode];
      unsynced.erase(op.inode);
    }
  }
  std::vector<int> torn;  // inodes with unsynced bytes
  for (const auto& [inode, bytes] : unsynced) {
    if (!bytes.empty()) torn.push_back(inode);
  }

  std::vector<Disk> states;
  std::set<std::string> seen;
  const std::size_t subsets = std::size_t{1} << pending_dir.size();
  std::size_t variants = 1;
  for (std::size_t i = 0; i < torn.size(); ++i) variants *= 4;
  for (std::size_t mask = 0; mask < subsets; ++mask) {
    for (std::size_t v = 0; v < variants; ++v) {
      Disk d = start;
      std::set<std::size_t> chosen;
      for (std::size_t b = 0; b < pending_dir.size(); ++b) {
        if (mask & (std::size_t{1} << b)) chosen.insert(pending_dir[b]);
      }
      for (std::size_t i = 0; i < prefix; ++i) {
        const FsOp& op = ops[i];
        if (!is_dir_change(op.kind) || (!durable[i] && !chosen.count(i))) continue;
        const auto parent = d.names.find(parent_of(op.kind == K::Rename ? op.b : op.a));
        if (parent == d.names.end()) continue;  // its folder never reached the disk
        switch (op.kind) {
          case K::MakeDir:
            d.names[op.a] = {Disk::Kind::Dir, op.inode};
            break;
          case K::Create:
            d.names[op.a] = {Disk::Kind::File, op.inode};
            break;
          case K::Rename:
            if (auto it = d.names.find(op.a); it != d.names.end() && it->second.inode == op.inode) {
              d.names.erase(it);
            }
            d.names[op.b] = {Disk::Kind::File, op.inode};
            break;
          case K::Remove:
            d.names.erase(op.a);
            break;
          default:
            break;
        }
      }
      for (const auto& [inode, bytes] : synced) d.data[inode] = bytes;
      std::size_t rest = v;
      for (int inode : torn) {
        const std::string& extra = unsynced[inode];
        std::string& bytes = d.data[inode];
        bytes = synced.count(inode) ? synced[inode] : std::string();
        switch (rest % 4) {
          case 0:  // lost
            break;
          case 1:  // cut short
            bytes += extra.substr(0, extra.size() / 2);
            break;
          case 2:  // all there
            bytes += extra;
            break;
          case 3:  // the size grew, the bytes never came
            bytes += std::string(extra.size(), '\0');
            break;
        }
        rest /= 4;
      }
      if (seen.insert(d.key()).second) states.push_back(std::move(d));
    }
  }
  return states;
}

}  // namespace engine::test
