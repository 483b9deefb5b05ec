#pragma once
// The engine instance: clocks, scenes, the frame loop, the scheduler of
// sequences and delayed calls, the persistent store, device services and the
// models (UI, audio, render, input) that the front end reads and feeds.
//
// One frame (frame()):
//   1. advance the clocks (real delta capped at Time::kMaxRealDelta; game
//      delta = real delta x time scale); services' beginFrame();
//   2. start() of components that have not started; the physics steps that
//      are due: fixedUpdate(), scene systems' fixedStep(), then sequences
//      waiting for a physics step;
//   3. start() of components that have not started; update();
//   4. sequences whose wait is over; due delayed calls; scene systems'
//      afterUpdate() (tweens); services' afterUpdate();
//   5. lateUpdate();
//   6. destroy what was marked; carry out a requested scene load; services'
//      endFrame();
//   7. the desktop front end renders (outside the engine).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/AsyncSceneLoad.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Store.h"
#include "platform/engine/Time.h"

namespace engine {

class Engine;

/// Engine-wide model or machinery (input, audio settings, UI, ...), created on
/// first use with engine.service<T>() from a constructor taking Engine&.
class EngineService {
public:
  virtual ~EngineService() = default;
  /// First thing in a frame, before the clocks advance: where the front
  /// end's events (made between frames) can be given back.
  virtual void frameStarting() {}
  virtual void beginFrame() {}   ///< frame step 1
  virtual void afterUpdate() {}  ///< frame step 4
  virtual void endFrame() {}     ///< frame step 6
  /// At the start of every physics step, before any fixedUpdate(): what
  /// must be in place for the step (a replay's inputs) is set here.
  virtual void beforeFixedStep() {}
  /// A scene is about to be built (the old one is gone): the clocks and the
  /// services stand as the new scene will first see them.
  virtual void beforeSceneBuild(int /*buildIndex*/) {}
  virtual void sceneLoaded(Scene&) {}
  /// The engine is going (its scenes are gone; every service and the store
  /// still stand): finish what must not be lost, such as a file being written.
  virtual void shutdown() {}
};

/// Where the engine is in its frame: a replay gives back a recorded click
/// at the same point it was made.
enum class FramePhase : std::uint8_t {
  BetweenFrames = 0,  ///< outside frame(): the front end's events
  BeginFrame = 1,     ///< services' beginFrame()
  Physics = 2,
  Update = 3,
  AfterUpdate = 4,    ///< sequences, delayed calls, tweens, services' afterUpdate()
  LateUpdate = 5,
  EndOfFrame = 6,
};

/// While alive, components created get awake/onEnable only when it ends, so
/// builders can fill in scene settings first. Scene builders run under one.
class AwakeHold {
public:
  explicit AwakeHold(Engine& e);
  ~AwakeHold();
  AwakeHold(const AwakeHold&) = delete;
  AwakeHold& operator=(const AwakeHold&) = delete;

private:
  Engine& engine_;
};

class Engine {
public:
  Engine(std::unique_ptr<Clock> clock, std::unique_ptr<Store> store, std::unique_ptr<Device> device);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine of this process (the last one constructed that still lives).
  static Engine& current();
  static bool hasCurrent();

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Scheduler& scheduler() { return scheduler_; }
  Store& store() { return *store_; }
  Device& device() { return *device_; }
  Clock& clock() { return *clock_; }

  template <class S>
  S& service() {
    auto it = serviceIndex_.find(std::type_index(typeid(S)));
    if (it != serviceIndex_.end()) return static_cast<S&>(*services_[it->second]);
    services_.push_back(std::make_unique<S>(*this));
    serviceIndex_.emplace(std::type_index(typeid(S)), services_.size() - 1);
    return static_cast<S&>(*services_.back());
  }

  // Scenes.
  void registerScene(int buildIndex, std::string name, SceneBuilder builder);
  bool hasScene(int buildIndex) const { return builders_.count(buildIndex) != 0; }
  /// Replaces the active scene at the end of this frame. A scene already
  /// loading in the background is not loaded twice: that load is allowed to
  /// activate instead (once its loading is done).
  void loadScene(int buildIndex);
  /// Builds a scene now, outside a frame: for program start and tests.
  void loadSceneNow(int buildIndex);
  /// A background load, held until its allowSceneActivation is set. Asked
  /// for a scene that is already loading in the background, it hands back
  /// that load.
  std::shared_ptr<AsyncSceneLoad> loadSceneAsync(int buildIndex);
  /// A scene load was asked for and the active scene goes at the end of this
  /// frame (or of the frame a background load activates in): what arrives
  /// for the leaving scene now must not change it.
  bool sceneLoadPending() const;
  Scene& activeScene() { return *active_; }
  /// Holds the objects that survive scene loads.
  Scene& persistentScene() { return *persistent_; }

  // Frames.
  void frame();
  void frames(int n);
  /// Runs frames until `seconds` of real (simulated) time have passed.
  void runFor(double seconds);
  void requestQuit() { quit_ = true; }
  /// Something draws the frames (the window, or the offscreen renderer of a
  /// screenshot). Off by default: headless runs and tests draw nothing, and
  /// purely visual work may be left out (see Animation::Culling).
  bool framesDrawn() const { return framesDrawn_; }
  /// Turning it on brings back the components that skipped their updates
  /// while nothing was drawn (Component::skipUpdatesUntilFramesDrawn).
  void setFramesDrawn(bool drawn);
  bool quitRequested() const { return quit_ || device_->quitRequested(); }
  FramePhase phase() const { return phase_; }
  /// The component whose fixedUpdate(), update() or lateUpdate() is running,
  /// or null: a press made from one is recorded with the component.
  Component* runningComponent() const { return running_; }
  /// While set, called right after each component's fixedUpdate(), update()
  /// and lateUpdate() (still as the running component): a replay gives back
  /// a press at the point of the pass where it was made. Unset, it costs a
  /// test of an empty function a component.
  void setAfterCallback(std::function<void(Component&)> hook) { afterCallback_ = std::move(hook); }

  // Finds over the active scene, then the surviving objects, in creation order.
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (const Scene* s : {active_.get(), persistent_.get()}) {
      for (const auto& go : s->objects()) {
        if (go->destroyQueued() || (!includeInactive && !go->activeInHierarchy())) continue;
        if (T* t = go->getComponent<T>()) return t;
      }
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const Scene* s : {active_.get(), persistent_.get()}) {
      for (const auto& go : s->objects()) {
        if (go->destroyQueued() || (!includeInactive && !go->activeInHierarchy())) continue;
        // Straight over the components: no list made per object, as the
        // front end asks for its renderers, lights and effects every frame.
        for (const auto& c : go->components()) {
          if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
        }
      }
    }
    return out;
  }
  /// Bumped whenever what the finds above can return may have changed: a
  /// component added, enabled, disabled or marked for destruction, an object
  /// activated, deactivated, destroyed or moved between scenes. A front end
  /// that asks for the same components every frame keeps its list until it
  /// changes (see desktop/FoundComponents.h).
  std::uint64_t structureVersion() const { return structureVersion_; }
  /// First active object with this tag, or nullptr.
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  /// First active object with this name, or nullptr.
  GameObject* find(std::string_view name) const;

  AwakeHold holdAwakes() { return AwakeHold(*this); }
  bool awakesHeld() const { return awakeHold_ > 0; }

private:
  friend class AwakeHold;
  friend class Component;
  friend class GameObject;

  void sync(Component& c);
  void addLive(Component& c);
  void removeLive(Component& c);
  void startPending();
  void physicsSteps();
  void endOfFrame();
  void destroyNow(GameObject& go, bool unloading);
  void destroyComponentNow(Component& c);
  /// Takes a component out of the frame: onDisable if it was live, then its
  /// sequences and delayed calls end.
  void retire(Component& c);
  void replaceScene(int buildIndex);
  /// The background load of this scene that is under way, or null.
  std::shared_ptr<AsyncSceneLoad> loadInFlight(int buildIndex) const;
  void releaseAwakes();
  /// The per-frame passes, each a list of the live components that have
  /// that callback, in the order they became live.
  enum Pass : std::size_t { kFixedPass = 0, kUpdatePass = 1, kLatePass = 2, kPassCount = 3 };
  struct PassList {
    std::vector<Component*> items;  ///< null slots are compacted at the end of the frame
    std::size_t holes = 0;
  };
  template <class Fn>
  void runPass(Pass pass, unsigned lacksBit, Fn&& fn);
  void compactPasses();

  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<Device> device_;
  Time time_;
  Scheduler scheduler_{time_};
  std::map<int, std::pair<std::string, SceneBuilder>> builders_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  int pendingLoad_ = -1;
  std::vector<std::shared_ptr<AsyncSceneLoad>> asyncLoads_;

  PassList passes_[kPassCount];
  std::vector<Ref<Component>> unstarted_;
  std::vector<Ref<Component>> pendingAwake_;
  std::vector<Ref<Component>> waitingForDrawnFrames_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  int awakeHold_ = 0;
  std::uint64_t structureVersion_ = 0;
  bool quit_ = false;
  bool framesDrawn_ = false;
  FramePhase phase_ = FramePhase::BetweenFrames;
  Component* running_ = nullptr;
  std::function<void(Component&)> afterCallback_;

  std::vector<std::unique_ptr<EngineService>> services_;
  std::unordered_map<std::type_index, std::size_t> serviceIndex_;
};

/// The engine's clocks, from anywhere on the main thread.
inline Time& gameTime() { return Engine::current().time(); }

}  // namespace engine
