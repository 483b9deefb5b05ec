#include "scenes/builder/LevelFileExchange.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fmt/format.h>
#include <unistd.h>

#include "scenes/builder/DraftLevelFile.h"
#include "scenes/levels/LevelLoader.h"

namespace scenes {
namespace {

std::filesystem::path home() {
  const char* h = std::getenv("HOME");
  return h && *h ? std::filesystem::path(h) : std::filesystem::current_path();
}

}  // namespace

std::filesystem::path LevelFileExchange::resolve(const std::string& typed) {
  if (typed == "~") return home();
  if (typed.starts_with("~/")) return home() / typed.substr(2);
  const std::filesystem::path p(typed);
  return p.is_absolute() ? p : home() / p;
}

LevelFileExchange::Written LevelFileExchange::exportTo(const std::filesystem::path& file, const std::string& text, bool replace,
                                                       std::string& error) {
  std::error_code ec;
  if (file.filename().empty() || std::filesystem::is_directory(file, ec)) {
    error = fmt::format("{} is a folder: give a file name", file.string());
    return Written::Failed;
  }
  const std::filesystem::path folder = file.parent_path();
  if (!std::filesystem::is_directory(folder, ec)) {
    error = fmt::format("there is no folder {}", folder.string());
    return Written::Failed;
  }
  if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
    if (!replace) return Written::Exists;
    if (!std::filesystem::is_regular_file(file, ec)) {
      error = fmt::format("{} is not a file that can be replaced", file.string());
      return Written::Failed;
    }
  }
  std::filesystem::path temp = file;
  temp += fmt::format(".tmp-{}", ::getpid());
  {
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
    error = fmt::format("{}: {}", file.string(), ec.message());
    std::filesystem::remove(temp, ec);
    return Written::Failed;
  }
  return Written::Done;
}

std::optional<builder::LevelDraft> LevelFileExchange::importFrom(const std::filesystem::path& file, std::string& error) {
  const LevelLoadResult loaded = LevelLoader::loadFile(file);
  if (!loaded.level) {
    error = loaded.error;
    return std::nullopt;
  }
  std::string why;
  std::optional<builder::LevelDraft> draft = DraftLevelFile::read(*loaded.level, why);
  if (!draft) {
    error = fmt::format("{}: {}", file.string(), why);
    return std::nullopt;
  }
  return draft;
}

}  // namespace scenes
