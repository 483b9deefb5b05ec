#include "desktop/FontSet.h"

#include <cstddef>
#include <fstream>

#include <imgui.h>
#include <spdlog/spdlog.h>

namespace desktop {
namespace {

// What the game's texts hold: Latin with its supplement, dashes, quotes and
// the ellipsis, the euro sign, the four arrows, stars and check marks. Every
// glyph costs atlas room at every size, so the list is kept to these.
constexpr ImWchar kRanges[] = {
    0x0020, 0x00FF,  // Basic Latin, Latin-1 Supplement
    0x2013, 0x2014,  // en and em dash
    0x2018, 0x201D,  // curly quotes
    0x2022, 0x2022,  // bullet
    0x2026, 0x2026,  // ellipsis
    0x20AC, 0x20AC,  // euro
    0x2190, 0x2193,  // arrows
    0x2605, 0x2606,  // stars
    0x2713, 0x2714,  // check marks
    0,
};

/// A font file's bytes in memory ImGui can free; empty when it cannot be read.
struct FontFile {
  void* data = nullptr;
  int size = 0;
};

FontFile readFontFile(const char* path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  const std::streamoff size = in.tellg();
  if (size <= 0 || size > (64 << 20)) return {};
  FontFile file{ImGui::MemAlloc(static_cast<std::size_t>(size)), static_cast<int>(size)};
  in.seekg(0);
  if (!in.read(static_cast<char*>(file.data), size)) {
    ImGui::MemFree(file.data);
    return {};
  }
  return file;
}

/// Adds one size of a face. Every size reads the same bytes: the atlas owns
/// them through the first size's entry only, so one copy of each file is
/// kept (12 copies, 9 MiB, when each size loaded its own) and freed once.
ImFont* load(const FontFile& file, bool first, float size) {
  ImFontConfig config;
  config.FontDataOwnedByAtlas = first;
  // Big text needs no horizontal oversampling; small text looks better with it.
  config.OversampleH = size <= 28.0f ? 2 : 1;
  config.OversampleV = 1;
  config.PixelSnapH = size <= 28.0f;
  return ImGui::GetIO().Fonts->AddFontFromMemoryTTF(file.data, file.size, size, &config, kRanges);
}

}  // namespace

FontSet::FontSet() {
  const FontFile regular = readFontFile(kRegularPath), bold = readFontFile(kBoldPath);
  if (!regular.data || !bold.data) {
    ImGui::MemFree(regular.data);
    ImGui::MemFree(bold.data);
    spdlog::warn("DejaVu Sans not found in {} (package fonts-dejavu-core); using ImGui's built-in font", kRegularPath);
    ImFont* f = ImGui::GetIO().Fonts->AddFontDefault();
    regular_.fill(f);
    bold_.fill(f);
    fallback_ = true;
    return;
  }
  for (std::size_t i = 0; i < kSizes.size(); ++i) {
    regular_[i] = load(regular, i == 0, kSizes[i]);
    bold_[i] = load(bold, i == 0, kSizes[i]);
  }
}

ImFont* FontSet::pick(float pixels, bool bold) const {
  const auto& set = bold ? bold_ : regular_;
  for (std::size_t i = 0; i < kSizes.size(); ++i) {
    if (kSizes[i] >= pixels * 0.95f) return set[i];
  }
  return set.back();
}

}  // namespace desktop
