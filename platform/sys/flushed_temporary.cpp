/*
 * Writes bytes under a unique temporary name, applies the mode, flushes them to disk and removes
 * the temporary on any failure, keeping the errno of the first failure. FlushFolderOf syncs the
 * folder so that a later rename or unlink there persists.
 */
#include "platform/sys/flushed_temporary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace orvo::platform {

bool WriteFlushedTemporary(const std::string& path, std::string_view bytes, mode_t mode, std::string& temp) {
  temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    temp.clear();
    return false;
  }
  // mkstemp creates the file with mode 0600; fchmod sets `mode` as given.
  bool ok = fchmod(fd, mode) == 0;
  std::size_t done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 counts as a failure, so the loop cannot spin.
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  ok = ok && fsync(fd) == 0;
  // The errno is saved here so that close cannot replace the cause of an earlier failure.
  int error = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    unlink(temp.c_str());
    temp.clear();
    errno = error;
  }
  return ok;
}

bool FlushFolderOf(const std::string& path) {
  const std::size_t cut = path.rfind('/');
  // "a/b" gives "a", "/b" gives "/", and "b" gives ".".
  const std::string folder = cut == std::string::npos ? "." : cut == 0 ? "/" : path.substr(0, cut);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0;
  const int error = errno;
  close(fd);
  errno = error;
  return ok;
}

}  // namespace orvo::platform
