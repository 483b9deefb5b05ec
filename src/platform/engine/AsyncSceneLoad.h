#pragma once
// Handle of a scene loading in the background. The scene replaces the active
// one only once allowSceneActivation is set and its loading is done.

namespace engine {

class AsyncSceneLoad {
public:
  explicit AsyncSceneLoad(int buildIndex) : buildIndex_(buildIndex) {}

  int buildIndex() const { return buildIndex_; }
  /// 0..0.9 while loading; held at 0.9 until activation is allowed; 1 when done.
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = false;

private:
  friend class Engine;
  int buildIndex_;
  float progress_ = 0;
  bool done_ = false;
  bool cancelled_ = false;
};

}  // namespace engine
