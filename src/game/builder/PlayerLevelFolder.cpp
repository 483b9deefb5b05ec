/*
 * Maps slots to file names and back, and lists, writes and removes the files behind them. The
 * folder itself is the only record of which slots are taken: slots reads it anew on each call, and
 * freeSlot works from that list. An empty folder path turns listing, writing and removing off.
 */
#include "game/builder/PlayerLevelFolder.h"

#include "platform/engine/file/AtomicFile.h"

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
  // The size test demands at least one character between prefix and suffix, so "level_.json" is
  // refused before the pointers below are formed.
  if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) || !name.ends_with(kSuffix)) {
    return std::nullopt;
  }
  const char* first = name.data() + kPrefix.size();
  const char* last = name.data() + name.size() - kSuffix.size();
  int slot = -1;
  const auto [end, ec] = std::from_chars(first, last, slot);
  // Stopping short of the suffix means other characters follow the digits, as in "level_7x.json".
  if (ec != std::errc() || end != last || slot < 0 || slot >= PlayerLevelFolder::kSlots) return std::nullopt;
  // One name per slot: "level_07.json" is not slot 7's file.
  if (std::to_string(slot) != std::string(first, last)) return std::nullopt;
  return slot;
}

}  // namespace

// Numbers 500 to 998 give slots 0 to 498. The test drive's 999 gives none, although isPlayerNumber
// accepts it.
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
  // Errors end the loop instead of throwing, so a folder that doesn't exist yet simply yields no
  // slots.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (const auto slot = slotInName(it->path().filename().string())) out.push_back(*slot);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<int> PlayerLevelFolder::freeSlot() const {
  const std::vector<int> taken = slots();
  int slot = 0;
  // The list is sorted and has no duplicates, so the first entry that differs from the counter
  // marks a gap: with 0, 1 and 3 taken, the result is 2.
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
  return engine::AtomicFile::write(file(slot), text.data(), text.size(), error);
}

bool PlayerLevelFolder::remove(int slot) const {
  if (folder.empty() || slot < 0 || slot >= kSlots) return false;
  std::error_code ec;
  // False also when there was no file to remove.
  return std::filesystem::remove(file(slot), ec);
}

}  // namespace builder
