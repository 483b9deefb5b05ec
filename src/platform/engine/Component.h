#pragma once
// Base of every behaviour attached to a GameObject.
//
// When each callback runs (all on the main thread, each inside a guard that
// logs an exception with the class and callback name and lets the frame go on):
//   awake()            once; on creation when the object is active in the
//                      hierarchy, else when it first becomes active. Runs even
//                      for a component that is itself disabled. Components
//                      created while the engine holds awakes (scene building,
//                      AwakeHold) get it when the hold ends, after their
//                      settings are filled in.
//   onEnable()         each time it becomes enabled on an active object.
//   start()            once, before its first fixedUpdate / update.
//   fixedUpdate()      every physics step, before the physics world steps.
//   update()           every frame.
//   lateUpdate()       every frame, after sequences, delayed calls and tweens.
//   onDisable()        when disabled, its object deactivated, or before
//                      onDestroy. Its timed sequences end here.
//   onDestroy()        when destroyed (end of frame) or its scene unloads.
//   onTriggerEnter/Exit(Collider&)  a trigger volume began or stopped
//                      overlapping a collider, after a physics step.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/engine/Sequence.h"

namespace engine {

class GameObject;
class Transform;
class Engine;
class Collider;

class Component : public Object {
public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  /// Enabled and its object active in the hierarchy, and awake.
  bool isActiveAndEnabled() const { return live_; }

  /// Class name for logs, e.g. "GamePlayScript_Handler".
  std::string className() const;

  // Timed sequences: started at once, run up to their first wait.
  void startSequence(Sequence sequence);
  void stopAllSequences();

  // Delayed calls in game time; cancelled on destruction or cancelInvokes().
  void invoke(std::function<void()> fn, double seconds, std::string name = {});
  void invokeRepeating(std::function<void()> fn, double first, double interval, std::string name = {});
  void cancelInvokes();
  void cancelInvoke(std::string_view name);
  bool isInvoking() const;

  /// Removes this component at the end of the frame.
  void destroy();

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  // The base versions of the three per-frame callbacks do nothing and tell
  // the engine that this component has no such callback, so that it is left
  // out of that pass from then on: a frame's work follows the components
  // that have something to do. An override never calls them.
  virtual void fixedUpdate() { lacks_ |= kLacksFixedUpdate; }
  virtual void update() { lacks_ |= kLacksUpdate; }
  virtual void lateUpdate() { lacks_ |= kLacksLateUpdate; }
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerExit(Collider&) {}

protected:
  /// Called from update(): leaves the update pass until the engine starts
  /// drawing frames (Engine::setFramesDrawn), for work that only shapes the
  /// picture. A run that never draws never calls update() again.
  void skipUpdatesUntilFramesDrawn();

private:
  friend class GameObject;
  friend class Engine;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;      ///< onEnable ran and onDisable has not
  bool started_ = false;
  bool pendingAwake_ = false;  ///< created during an awake hold
  bool destroyQueued_ = false;
  static constexpr unsigned kLacksFixedUpdate = 1, kLacksUpdate = 2, kLacksLateUpdate = 4;
  unsigned lacks_ = 0;  ///< kLacks* bits: per-frame callbacks this class does not override
  /// Place in each of the engine's per-frame passes (fixed, update, late) while live.
  std::size_t passIndex_[3] = {0, 0, 0};
};

}  // namespace engine
