#pragma once
// Where the scenes' canvases stand in the drawing order against the ad
// overlay's layers: screens, overlays and notices under the banners (a
// banner may stand over a screen or a loading bar), modal dialogues over
// the banners (a banner never covers a question the player must answer),
// and the full-screen ads over everything of the game.

#include "platform/ads/AdOverlay.h"

namespace scenes::canvas_order {

/// A modal dialogue's canvas: over every banner and notice.
inline constexpr int kModalDialogues = ads::AdOverlay::kBannerSortOrder + 100;
/// The privacy question: over every other dialogue too.
inline constexpr int kConsentQuestion = kModalDialogues + 50;

static_assert(kConsentQuestion < ads::AdOverlay::kSortOrder, "the full-screen ads stay over the game's dialogues");

}  // namespace scenes::canvas_order
