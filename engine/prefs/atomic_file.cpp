#include "engine/prefs/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::prefs {
namespace {

std::string ErrnoText(std::string_view what, const std::filesystem::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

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
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FileRead ReadWholeFile(const std::filesystem::path& path) {
  FileRead r;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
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
      r.bytes.clear();
      ::close(fd);
      return r;
    }
    if (n == 0) break;
    r.bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  r.status = FileRead::Status::Ok;
  return r;
}

std::filesystem::path TemporaryPathFor(const std::filesystem::path& target) {
  std::filesystem::path tmp = target;
  tmp += ".tmp";
  return tmp;
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string* error) {
  const std::filesystem::path tmp = TemporaryPathFor(target);
  auto fail = [&](std::string text) {
    ::unlink(tmp.c_str());
    if (error) *error = std::move(text);
    return false;
  };

  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return fail(ErrnoText("cannot create", tmp));
  if (!WriteAll(fd, bytes)) {
    auto text = ErrnoText("cannot write", tmp);
    ::close(fd);
    return fail(text);
  }
  if (::fsync(fd) != 0) {
    auto text = ErrnoText("cannot sync", tmp);
    ::close(fd);
    return fail(text);
  }
  if (::close(fd) != 0) return fail(ErrnoText("cannot close", tmp));
  if (::rename(tmp.c_str(), target.c_str()) != 0) return fail(ErrnoText("cannot rename onto", target));
  SyncFolder(target.parent_path());
  return true;
}

std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path, std::string_view suffix,
                                               std::string* error) {
  std::string base = path.string();
  base.append(suffix);
  for (int i = 0; i < 1000; ++i) {
    std::string name = base;
    if (i > 0) {
      name.push_back('.');
      name.append(std::to_string(i));
    }
    std::filesystem::path candidate(std::move(name));
    struct stat st {};
    if (::lstat(candidate.c_str(), &st) == 0) continue;
    if (errno != ENOENT) break;
    if (::rename(path.c_str(), candidate.c_str()) != 0) {
      if (error) *error = ErrnoText("cannot rename", path);
      return std::nullopt;
    }
    SyncFolder(path.parent_path());
    return candidate;
  }
  if (error) *error = "no free backup name for " + path.string();
  return std::nullopt;
}

CreateResult CreateFileExclusively(const std::filesystem::path& target, std::string_view bytes,
                                   std::string* error) {
  const std::filesystem::path tmp = TemporaryPathFor(target);
  auto fail = [&](std::string text) {
    ::unlink(tmp.c_str());
    if (error) *error = std::move(text);
    return CreateResult::Failed;
  };
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return fail(ErrnoText("cannot create", tmp));
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
    auto text = ErrnoText("cannot write", tmp);
    ::close(fd);
    return fail(text);
  }
  if (::close(fd) != 0) return fail(ErrnoText("cannot close", tmp));
  // link() refuses to replace an existing name, unlike rename().
  if (::link(tmp.c_str(), target.c_str()) != 0) {
    if (errno == EEXIST) {
      ::unlink(tmp.c_str());
      return CreateResult::AlreadyExists;
    }
    return fail(ErrnoText("cannot link", target));
  }
  ::unlink(tmp.c_str());
  SyncFolder(target.parent_path());
  return CreateResult::Created;
}

}  // namespace engine::prefs
