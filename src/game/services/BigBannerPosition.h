#pragma once

/// Which side of the screen the large banner stands on.
enum class BigBannerPosition : int { Left = 0, Right = 1 };
