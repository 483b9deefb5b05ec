/*
 * Exports a level's text and imports a shared file as a draft, keeping no state between calls. An
 * export writes a temporary file beside the target and renames it into place once the text is
 * written out. Both imports meet in importLoaded, which reads a draft from the loaded level, makes
 * a level from that draft again and compares the two, so the player learns what the draft could
 * not hold. Failures come back as a result value with the reason in `error`; Written::Exists
 * leaves `error` untouched.
 */
#include "scenes/builder/LevelFileExchange.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fmt/format.h>
#include <unistd.h>

#include "game/builder/PlayerLevelFolder.h"
#include "platform/engine/file/BoundedFile.h"
#include "scenes/builder/DraftLevelFile.h"
#include "scenes/levels/LevelLoader.h"

namespace scenes {
namespace {

// An unset and an empty HOME are treated alike: both fall back to the current folder.
std::filesystem::path home() {
  const char* h = std::getenv("HOME");
  return h && *h ? std::filesystem::path(h) : std::filesystem::current_path();
}

}  // namespace

std::filesystem::path LevelFileExchange::resolve(const std::string& typed) {
  if (typed == "~") return home();
  // Both characters are cut off, because with "/a.json" on its right side the path operator would
  // drop the home folder. "~/a.json" gives a.json in the home folder, while "~bob/a.json" is not
  // expanded and counts as a relative path.
  if (typed.starts_with("~/")) return home() / typed.substr(2);
  const std::filesystem::path p(typed);
  return p.is_absolute() ? p : home() / p;
}

LevelFileExchange::Written LevelFileExchange::exportTo(const std::filesystem::path& file, const std::string& text, bool replace,
                                                       std::string& error) {
  std::error_code ec;
  // A path ending in a slash has an empty file name, so "levels/" is refused even when no such
  // folder exists.
  if (file.filename().empty() || std::filesystem::is_directory(file, ec)) {
    error = fmt::format("{} is a folder: give a file name", file.string());
    return Written::Failed;
  }
  const std::filesystem::path folder = file.parent_path();
  if (!std::filesystem::is_directory(folder, ec)) {
    error = fmt::format("there is no folder {}", folder.string());
    return Written::Failed;
  }
  // symlink_status looks at a link itself, so a link that points nowhere still counts as something
  // there. is_regular_file below follows the link and refuses such a one even with `replace` set.
  if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
    if (!replace) return Written::Exists;
    if (!std::filesystem::is_regular_file(file, ec)) {
      error = fmt::format("{} is not a file that can be replaced", file.string());
      return Written::Failed;
    }
  }
  // The temporary file lies in the target's own folder, so the rename stays on one file system and
  // swaps the file in one step. The process id keeps two running games from writing the same one:
  // "a.json" becomes "a.json.tmp-412" in process 412.
  std::filesystem::path temp = file;
  temp += fmt::format(".tmp-{}", ::getpid());
  {
    // The inner block closes the stream before the rename. The flush comes before the test because
    // buffered text may fail only when it is written out.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      error = fmt::format("{}: {}", file.string(), std::strerror(errno));
      std::filesystem::remove(temp, ec);
      return Written::Failed;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    // The message is made before the clean-up, since remove() overwrites `ec`.
    error = fmt::format("{}: {}", file.string(), ec.message());
    std::filesystem::remove(temp, ec);
    return Written::Failed;
  }
  return Written::Done;
}

namespace {

// Items are summed over every run and segment, so a file with several roads is counted in full.
std::size_t roadItems(const LevelData& level) {
  std::size_t n = 0;
  for (const TrackRun& run : level.tracks) {
    for (const TrackSegment& s : run.segments) n += s.items.size();
  }
  return n;
}

/// What `file` holds beyond `again`, the level the draft read from it makes.
std::vector<std::string> beyond(const LevelData& file, const LevelData& again) {
  std::vector<std::string> out;
  // Only a surplus in the file is reported. The level made again may hold more than the file did,
  // and the test keeps the unsigned subtraction from wrapping. With 12 against 0 the line reads
  // "12 pieces off the road", with 3 against 2 "1 checkpoint".
  const auto more = [&out](std::size_t had, std::size_t kept, const char* one, const char* many) {
    if (had > kept) out.push_back(had - kept == 1 ? fmt::format("1 {}", one) : fmt::format("{} {}", had - kept, many));
  };
  more(file.pieces.size(), again.pieces.size(), "piece off the road", "pieces off the road");
  more(roadItems(file), roadItems(again), "item on the road the builder has no button for",
       "items on the road the builder has no buttons for");
  more(file.volumes.size(), again.volumes.size(), "trigger volume", "trigger volumes");
  more(file.checkpoints.size(), again.checkpoints.size(), "checkpoint", "checkpoints");
  more(file.scenery.size(), again.scenery.size(), "piece of scenery", "pieces of scenery");
  more(file.props.runwayLights.size(), again.props.runwayLights.size(), "row of runway lights", "rows of runway lights");
  more(file.props.scrollers.size(), again.props.scrollers.size(), "scrolling panel", "scrolling panels");
  more(file.props.waterfalls.size(), again.props.waterfalls.size(), "waterfall", "waterfalls");
  // Barrels are counted in the file alone, since they are changed into crates and not dropped;
  // comparing amounts would not show it. Each kind other than "crates" counts as barrels here.
  const auto barrels = std::count_if(file.props.breakables.begin(), file.props.breakables.end(),
                                     [](const Breakable& b) { return b.kind != "crates"; });
  if (barrels > 0) out.push_back(fmt::format("{} stack{} of barrels (now crates)", barrels, barrels == 1 ? "" : "s"));
  if (file.props.opening && !again.props.opening) out.push_back("its opening scene");
  if (file.props.shots && !again.props.shots) out.push_back("its opening shots");
  if (file.isRain && !again.isRain) out.push_back("its rain");
  return out;
}

// The loader's reason is passed on as it is, while the draft reader's gets the file's name put in
// front.
std::optional<LevelFileExchange::Imported> importLoaded(const LevelLoadResult& loaded, const std::string& name,
                                                        std::string& error) {
  if (!loaded.level) {
    error = loaded.error;
    return std::nullopt;
  }
  std::string why;
  std::optional<builder::LevelDraft> draft = DraftLevelFile::read(*loaded.level, why);
  if (!draft) {
    error = fmt::format("{}: {}", name, why);
    return std::nullopt;
  }
  LevelFileExchange::Imported out{std::move(*draft), {}};
  // Slot 0's number merely lets the draft make a level; beyond() does not compare numbers, so the
  // slot does not affect the result.
  const DraftCheck again = DraftLevelFile::check(out.draft, builder::PlayerLevelFolder::numberOf(0));
  // When the draft makes no level there is nothing to compare with: the import still succeeds,
  // with an empty leftOut.
  if (again.level) out.leftOut = beyond(*loaded.level, *again.level);
  return out;
}

}  // namespace

std::optional<LevelFileExchange::Imported> LevelFileExchange::importFrom(const std::filesystem::path& file, std::string& error) {
  return importLoaded(LevelLoader::loadFile(file), file.string(), error);
}

std::optional<LevelFileExchange::Imported> LevelFileExchange::importBytes(std::string bytes, std::uintmax_t wholeSize,
                                                                         const std::string& name, std::string& error) {
  // Only bytes accepted under the loader's cap go on to the parser; otherwise the refusal is
  // returned with `name` in front.
  const engine::BoundedFile taken = engine::BoundedFile::take(std::move(bytes), wholeSize, LevelLoader::kMaxFileBytes);
  if (!taken.bytes) {
    error = name + ": " + taken.error;
    return std::nullopt;
  }
  return importLoaded(LevelLoader::parse(*taken.bytes, name), name, error);
}

}  // namespace scenes
