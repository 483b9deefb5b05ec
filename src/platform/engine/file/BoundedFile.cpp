#include "platform/engine/file/BoundedFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

/// What a path that is not a regular file names, for the message.
const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "neither file nor directory";
}

std::string sizeText(std::uintmax_t bytes) {
  constexpr std::uintmax_t kMiB = 1024 * 1024, kKiB = 1024;
  if (bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + " bytes";
}

BoundedFile refused(std::string why) { return {std::nullopt, std::move(why)}; }

BoundedFile tooBig(std::uintmax_t size, std::uintmax_t maxBytes, bool atLeast) {
  return refused(std::string("is ") + (atLeast ? "more than " : "") + std::to_string(size) +
                 " bytes, over the limit of " + std::to_string(maxBytes) + " bytes (" + sizeText(maxBytes) + ")");
}

/// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

BoundedFile BoundedFile::read(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  // Looked at before it is opened: opening some devices does something.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return refused(std::string("cannot be read: ") + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return refused(std::string("not a regular file (") + kindOf(info.st_mode) + ")");

  // The path may have been swapped for something else since: the descriptor
  // is checked again, and opening it does not wait for a pipe's writer.
  const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0) return refused(std::string("cannot be read: ") + std::strerror(errno));
  if (::fstat(file.fd, &info) != 0) return refused(std::string("cannot be read: ") + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return refused(std::string("not a regular file (") + kindOf(info.st_mode) + ")");
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  if (size > maxBytes) return tooBig(size, maxBytes, false);

  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(size));
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(file.fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return refused(std::string("cannot be read: ") + std::strerror(errno));
    if (got == 0) break;
    // A file that grows while it is read is held to the same cap.
    if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) return tooBig(maxBytes, maxBytes, true);
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  return {std::move(bytes), {}};
}

BoundedFile BoundedFile::take(std::string bytes, std::uintmax_t wholeSize, std::uintmax_t maxBytes) {
  if (wholeSize > maxBytes || bytes.size() > maxBytes) return tooBig(std::max<std::uintmax_t>(wholeSize, bytes.size()), maxBytes, false);
  if (bytes.size() != wholeSize) {
    return refused("was not handed over whole (" + std::to_string(bytes.size()) + " bytes of a file of " + std::to_string(wholeSize) + ")");
  }
  return {std::move(bytes), {}};
}

}  // namespace engine
