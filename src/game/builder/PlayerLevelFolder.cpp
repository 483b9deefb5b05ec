#include "game/builder/PlayerLevelFolder.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

namespace builder {
namespace {

constexpr std::string_view kPrefix = "level_";
constexpr std::string_view kSuffix = ".json";

std::optional<int> slotInName(const std::string& name) {
  if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) || !name.ends_with(kSuffix)) {
    return std::nullopt;
  }
  const char* first = name.data() + kPrefix.size();
  const char* last = name.data() + name.size() - kSuffix.size();
  int slot = -1;
  const auto [end, ec] = std::from_chars(first, last, slot);
  if (ec != std::errc() || end != last || slot < 0 || slot >= PlayerLevelFolder::kSlots) return std::nullopt;
  // One name per slot: "level_07.json" is not slot 7's file.
  if (std::to_string(slot) != std::string(first, last)) return std::nullopt;
  return slot;
}

}  // namespace

std::optional<int> PlayerLevelFolder::slotOf(int number) {
  if (number < kFirstNumber || number >= kFirstNumber + kSlots) return std::nullopt;
  return number - kFirstNumber;
}

std::filesystem::path PlayerLevelFolder::file(int slot) const {
  return folder / (std::string(kPrefix) + std::to_string(slot) + std::string(kSuffix));
}

std::vector<int> PlayerLevelFolder::slots() const {
  std::vector<int> out;
  if (folder.empty()) return out;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (const auto slot = slotInName(it->path().filename().string())) out.push_back(*slot);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<int> PlayerLevelFolder::freeSlot() const {
  const std::vector<int> taken = slots();
  int slot = 0;
  for (const int t : taken) {
    if (t != slot) break;
    ++slot;
  }
  if (slot >= kSlots) return std::nullopt;
  return slot;
}

bool PlayerLevelFolder::write(int slot, const std::string& text, std::string& error) const {
  if (folder.empty()) {
    error = "this run keeps nothing on disk";
    return false;
  }
  if (slot < 0 || slot >= kSlots) {
    error = fmt::format("no level slot {}", slot);
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = fmt::format("{}: {}", folder.string(), ec.message());
    return false;
  }
  const std::filesystem::path target = file(slot);
  std::filesystem::path temp = target;
  temp += fmt::format(".tmp-{}", ::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = fmt::format("{}: {}", temp.string(), std::strerror(errno));
    return false;
  }
  std::size_t done = 0;
  bool ok = true;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
#ifndef __EMSCRIPTEN__
  // The page's files reach IndexedDB after the frame; there is nothing to sync.
  if (ok && ::fsync(fd) != 0) ok = false;
#endif
  const int savedErrno = errno;
  ::close(fd);
  if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
    error = fmt::format("{}: {}", target.string(), std::strerror(ok ? errno : savedErrno));
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

bool PlayerLevelFolder::remove(int slot) const {
  if (folder.empty() || slot < 0 || slot >= kSlots) return false;
  std::error_code ec;
  return std::filesystem::remove(file(slot), ec);
}

}  // namespace builder
