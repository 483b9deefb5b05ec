/*
 * Puts all the bytes in a temporary file and touches the target only by the final rename, so any
 * failure up to then leaves the old file as it was.
 */
#include "platform/engine/file/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

namespace engine {

bool AtomicFile::write(const std::filesystem::path& file, const void* data, std::size_t size, std::string& error) {
  std::filesystem::path temp = file;
  // The process id keeps two running games off the same temporary file.
  temp += fmt::format(".tmp-{}", ::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = fmt::format("{}: {}", temp.string(), std::strerror(errno));
    return false;
  }
  const auto* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  bool ok = true;
  while (done < size) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    // A write may take fewer bytes than asked, so the loop goes on from what was accepted.
    done += static_cast<std::size_t>(n);
  }
#ifndef __EMSCRIPTEN__
  if (ok && ::fsync(fd) != 0) ok = false;
#endif
  // close() may change errno, so the error of the write or fsync is kept for the message.
  const int savedErrno = errno;
  ::close(fd);
  if (!ok || std::rename(temp.c_str(), file.c_str()) != 0) {
    error = fmt::format("{}: {}", file.string(), std::strerror(ok ? errno : savedErrno));
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    return false;
  }
#ifndef __EMSCRIPTEN__
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  // Best effort: the new file is already in place, so a failure here still returns true.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
#endif
  return true;
}

}  // namespace engine
