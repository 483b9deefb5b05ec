#include "desktop/FontSet.h"

#include <filesystem>

#include <imgui.h>
#include <spdlog/spdlog.h>

namespace desktop {
namespace {

// Latin with its supplement, punctuation, arrows, shapes, symbols and
// dingbats: enough for prices, arrows, stars and check marks in labels.
constexpr ImWchar kRanges[] = {
    0x0020, 0x00FF, 0x2010, 0x205E, 0x20AC, 0x20AC, 0x2190, 0x21FF, 0x2500, 0x25FF, 0x2600, 0x26FF, 0x2700, 0x27BF, 0,
};

ImFont* load(const char* path, float size) {
  ImFontConfig config;
  // Big text needs no horizontal oversampling; small text looks better with it.
  config.OversampleH = size <= 28.0f ? 2 : 1;
  config.OversampleV = 1;
  config.PixelSnapH = size <= 28.0f;
  return ImGui::GetIO().Fonts->AddFontFromFileTTF(path, size, &config, kRanges);
}

}  // namespace

FontSet::FontSet() {
  std::error_code ec;
  if (!std::filesystem::exists(kRegularPath, ec) || !std::filesystem::exists(kBoldPath, ec)) {
    spdlog::warn("DejaVu Sans not found in {} (package fonts-dejavu-core); using ImGui's built-in font", kRegularPath);
    ImFont* f = ImGui::GetIO().Fonts->AddFontDefault();
    regular_.fill(f);
    bold_.fill(f);
    fallback_ = true;
    return;
  }
  for (std::size_t i = 0; i < kSizes.size(); ++i) {
    regular_[i] = load(kRegularPath, kSizes[i]);
    bold_[i] = load(kBoldPath, kSizes[i]);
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
