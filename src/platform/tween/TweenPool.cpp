#include "platform/tween/TweenPool.h"

namespace tween {

const TweenPool::Record* TweenPool::find(TweenId id) const {
  if (id == 0) return nullptr;
  // Records are appended with rising ids and removed in place, so they stay sorted.
  std::size_t lo = 0, hi = records.size();
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (records[mid]->id < id) lo = mid + 1;
    else hi = mid;
  }
  if (lo == records.size() || records[lo]->id != id || records[lo]->ended) return nullptr;
  return records[lo].get();
}

TweenPool::Record* TweenPool::find(TweenId id) {
  return const_cast<Record*>(static_cast<const TweenPool&>(*this).find(id));
}

}  // namespace tween
