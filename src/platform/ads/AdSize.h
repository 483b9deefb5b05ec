#pragma once
// A banner's size in density-independent units (1 unit = dpi / 160 pixels).

namespace ads {

struct AdSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const AdSize&, const AdSize&) = default;
};

}  // namespace ads
