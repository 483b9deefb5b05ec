#pragma once

/// The reward granted when the rewarded video in progress has been shown.
enum class RewardType : int {
  Nos = 0,        ///< three nitrous charges, then the countdown
  Time = 1,       ///< 40 more seconds on the clock
  Revive = 2,     ///< back to the last checkpoint
  Reward_2x = 3,  ///< a second count-up of 2000 coins
};
