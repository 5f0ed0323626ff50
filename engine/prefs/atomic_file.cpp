/*
 * Reads whole files and puts new ones in place only once their content is complete. Both writers
 * start from WriteTemporary, which leaves synced bytes beside the target; WriteFileAtomically then
 * renames them over it, while CreateFileExclusively links them to a name that must be free.
 * KeepAside and CopyAside walk the numbered backup names until one can be used. System call
 * failures travel through errno and become text in the caller's error string, which may be null.
 * The functions here do not take FolderLock themselves, so a caller that needs several of them as
 * one unit holds it around them.
 */
#include "engine/prefs/atomic_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine::prefs {
namespace {

// Reads errno when called, so it has to run before any cleanup such as close or unlink, which may
// overwrite the value.
std::string ErrnoText(std::string_view what, const std::filesystem::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// write() may take fewer bytes than asked: if 4 of 10 go out, p moves on by 4 and the loop sends
// the other 6. On false, errno still tells the reason; empty input succeeds without a write.
bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Makes a rename inside the folder durable; without it a power loss may undo the rename.
void SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which stands for the current folder.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Syncing the folder is best effort: the new name is already in place, so callers still report
  // success.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes `bytes` to a new temporary of its own beside `target` (mode 0600) and syncs it.
// Returns its path, or nothing with `error` set (and no temporary left).
std::optional<std::filesystem::path> WriteTemporary(const std::filesystem::path& target, std::string_view bytes,
                                                    std::string* error) {
  // mkostemp fills in the six X characters inside this string, so afterwards it holds the real
  // path. The temporary sits in the target's folder because rename() and link() cannot cross file
  // systems.
  std::string name = TemporaryPrefixFor(target).string() + "XXXXXX";
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = ErrnoText("cannot create a temporary for", target);
    return std::nullopt;
  }
  std::filesystem::path tmp(name);
  const char* failed = nullptr;
  if (!WriteAll(fd, bytes)) failed = "cannot write";
  else if (::fsync(fd) != 0) failed = "cannot sync";
  // The message is built before close and unlink so that it describes the first failure.
  if (failed) {
    if (error) *error = ErrnoText(failed, tmp);
    ::close(fd);
    ::unlink(tmp.c_str());
    return std::nullopt;
  }
  // close() can still report a write error, so the temporary counts as good only after it
  // succeeds.
  if (::close(fd) != 0) {
    if (error) *error = ErrnoText("cannot close", tmp);
    ::unlink(tmp.c_str());
    return std::nullopt;
  }
  return tmp;
}

}  // namespace

FileRead ReadWholeFile(const std::filesystem::path& path) {
  FileRead r;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Only an absent path counts as Missing; a file that exists but cannot be opened is Failed, so
    // callers can tell the two apart.
    if (errno == ENOENT) {
      r.status = FileRead::Status::Missing;
    } else {
      r.status = FileRead::Status::Failed;
      r.error = ErrnoText("cannot open", path);
    }
    return r;
  }
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      r.status = FileRead::Status::Failed;
      r.error = ErrnoText("cannot read", path);
      // Drops the part already read, so a failed read never hands out half a file.
      r.bytes.clear();
      ::close(fd);
      return r;
    }
    // End of file. An empty file therefore ends as Ok with no bytes, not as Missing.
    if (n == 0) break;
    r.bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  r.status = FileRead::Status::Ok;
  return r;
}

std::string BackupName(std::string_view base, int n) {
  std::string name(base);
  if (n > 0) {
    name.push_back('.');
    name.append(std::to_string(n));
  }
  return name;
}

bool IsBackupName(std::string_view name, std::string_view base) {
  if (name.substr(0, base.size()) != base) return false;
  std::string_view rest = name.substr(base.size());
  if (rest.empty()) return true;
  // With base "a.bad", the names "a.bad" and "a.bad.12" match, while "a.bad." and "a.badx" do not.
  if (rest.size() < 2 || rest[0] != '.') return false;
  for (char c : rest.substr(1))
    if (c < '0' || c > '9') return false;
  return true;
}

std::filesystem::path TemporaryPrefixFor(const std::filesystem::path& target) {
  std::filesystem::path tmp = target;
  tmp += ".tmp.";
  return tmp;
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string* error) {
  auto tmp = WriteTemporary(target, bytes, error);
  if (!tmp) return false;
  if (::rename(tmp->c_str(), target.c_str()) != 0) {
    if (error) *error = ErrnoText("cannot rename onto", target);
    ::unlink(tmp->c_str());
    return false;
  }
  SyncFolder(target.parent_path());
  return true;
}

void RemoveStaleTemporaries(const std::filesystem::path& target, std::chrono::seconds minAge) {
  std::error_code ec;
  const std::string prefix = TemporaryPrefixFor(target).filename().string();
  // Taken from the file clock, so that it can be subtracted from last_write_time.
  const auto now = std::filesystem::file_time_type::clock::now();
  std::filesystem::directory_iterator it(target.has_parent_path() ? target.parent_path() : ".", ec);
  // A folder that cannot be opened sets ec and skips the loop; an error while advancing ends it
  // without throwing.
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The 6 is the length of the ending mkostemp fills in: for "a.json", "a.json.tmp.Ab12Cd"
    // passes and "a.json.tmp.old" is left alone.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    std::error_code timeError;
    auto written = it->last_write_time(timeError);
    // A file whose age cannot be read is kept, since it may belong to a running save.
    if (timeError || now - written < minAge) continue;
    std::filesystem::remove(it->path(), timeError);
  }
}

namespace {
// Renames a folder to `to` unless that name is taken; errno EEXIST when it is.
bool RenameFolderWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Only these two errors mean the flag is unsupported; any other, EEXIST included, goes back to
  // the caller in errno.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the no-replace rename: rename() would replace an empty folder.
  struct stat taken;
  // lstat also finds a symbolic link whose target is gone, so such a name counts as taken.
  if (::lstat(to.c_str(), &taken) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}
}  // namespace

std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path, std::string_view suffix,
                                               std::string* error) {
  const std::string base = path.string() + std::string(suffix);
  struct stat st;
  // lstat does not follow links, so a symbolic link to a folder is not treated as a folder. A
  // missing path also gives false, and the link() below then reports the error.
  const bool folder = ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  for (int i = 0; i < kMaxBackups; ++i) {
    std::filesystem::path candidate(BackupName(base, i));
    if (folder) {
      // A folder cannot be linked; it moves under the first free name.
      if (!RenameFolderWithoutReplacing(path, candidate)) {
        // A taken name leads to the next number; any other error would not be cured by a new name,
        // so it ends the search.
        if (errno == EEXIST) continue;
        if (error) *error = ErrnoText("cannot keep aside", path);
        return std::nullopt;
      }
      SyncFolder(path.parent_path());
      return candidate;
    }
    // link() never replaces an existing name (rename() would), so two processes setting files
    // aside at once never lose each other's backup.
    if (::link(path.c_str(), candidate.c_str()) != 0) {
      if (errno == EEXIST) continue;
      if (error) *error = ErrnoText("cannot keep aside", path);
      return std::nullopt;
    }
    ::unlink(path.c_str());
    SyncFolder(path.parent_path());
    return candidate;
  }
  if (error) *error = "no free backup name for " + path.string();
  return std::nullopt;
}

std::optional<std::filesystem::path> CopyAside(const std::filesystem::path& path, std::string_view bytes,
                                               std::string_view suffix, std::string* error) {
  const std::string base = path.string() + std::string(suffix);
  for (int i = 0; i < kMaxBackups; ++i) {
    std::filesystem::path candidate(BackupName(base, i));
    FileRead existing = ReadWholeFile(candidate);
    if (existing.status == FileRead::Status::Ok && existing.bytes == bytes) return candidate;  // kept before
    // A backup with other bytes, or one that cannot be read, counts as taken and is left as it is.
    if (existing.status != FileRead::Status::Missing) continue;
    switch (CreateFileExclusively(candidate, bytes, error)) {
      case CreateResult::Created: return candidate;
      case CreateResult::AlreadyExists:
        // Cancels the loop's ++i: from 3 it drops to 2 and returns to 3, so the new file is
        // compared with bytes before another number is tried.
        --i;  // made by someone else just now: look at it again
        continue;
      case CreateResult::Failed: return std::nullopt;
    }
  }
  if (error) *error = "no free backup name for " + path.string();
  return std::nullopt;
}

CreateResult CreateFileExclusively(const std::filesystem::path& target, std::string_view bytes, std::string* error) {
  auto tmp = WriteTemporary(target, bytes, error);
  if (!tmp) return CreateResult::Failed;
  // The temporary is complete before it gets the name, and link() refuses to replace a name.
  if (::link(tmp->c_str(), target.c_str()) != 0) {
    // unlink may change errno, so the link error is kept here and put back before ErrnoText reads
    // it.
    const int linkErrno = errno;
    ::unlink(tmp->c_str());
    if (linkErrno == EEXIST) return CreateResult::AlreadyExists;
    errno = linkErrno;
    if (error) *error = ErrnoText("cannot link", target);
    return CreateResult::Failed;
  }
  ::unlink(tmp->c_str());
  SyncFolder(target.parent_path());
  return CreateResult::Created;
}

FolderLock::FolderLock(const std::filesystem::path& folder) {
  _fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (_fd < 0) return;
  // Waits until the present holder lets go. The lock belongs to this open descriptor, so a second
  // FolderLock on the same folder waits even within one process.
  while (::flock(_fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    ::close(_fd);
    // Marks the holder as unlocked and keeps the destructor from closing the descriptor twice.
    _fd = -1;
    return;
  }
}

FolderLock::~FolderLock() {
  if (_fd >= 0) ::close(_fd);  // closing releases the lock
}

}  // namespace engine::prefs
