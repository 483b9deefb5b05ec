/*
 * Runs the game's frame loop and owns the lifetime of scenes, services and components. Each frame
 * reads the clock, takes physics steps, runs updates, resumes timed work, runs late updates, and
 * then carries out queued destruction and scene loads. A component's callbacks follow from sync(),
 * which compares its flags with its object's state and puts it in or takes it out of the per-pass
 * lists that runPass() sweeps. Lists may change while they are being swept, so removal leaves a
 * null slot that compactPasses() clears later, and loops that run callbacks go by index.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <typeinfo>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/engine/Guard.h"

namespace engine {
namespace {
Engine* g_current = nullptr;

/// Calls `hook` on each of `hosts` under the guard, by index: a hook may add a
/// service or system, which then runs in the same pass.
template <class Host, class Hook>
void guardedEach(const std::vector<std::unique_ptr<Host>>& hosts, std::string_view name, Hook hook) {
  for (std::size_t i = 0; i < hosts.size(); ++i) {
    // The reference survives a hook that grows the vector, because the host itself lives on the
    // heap and only its pointer moves.
    Host& h = *hosts[i];
    guardedLazy([&] { return demangledName(typeid(h)); }, name, [&] { hook(h); });
  }
}
}  // namespace

AwakeHold::AwakeHold(Engine& e) : engine_(e) { ++engine_.awakeHold_; }
AwakeHold::~AwakeHold() {
  // Holds nest: with two alive, ending the inner one leaves the count at 1, and awakes are
  // released when the outer one ends.
  if (--engine_.awakeHold_ == 0) engine_.releaseAwakes();
}

Engine::Engine(std::unique_ptr<Clock> clock, std::unique_ptr<Store> store, std::unique_ptr<Device> device)
    : clock_(std::move(clock)), store_(std::move(store)), device_(std::move(device)) {
  if (!clock_ || !store_ || !device_) throw std::invalid_argument("Engine needs a clock, a store and a device");
  // Each engine counts from its own base, so that a list kept for an engine
  // gone is never taken for one of a new engine at the same address.
  static std::uint64_t nextBase = 0;
  // Each engine gets a range of 2^40 version numbers, about a trillion changes before it would
  // reach the next engine's base.
  nextBase += std::uint64_t{1} << 40;
  structureVersion_ = nextBase;
  g_current = this;
  persistent_ = std::make_unique<Scene>(*this, -1, "DontDestroyOnLoad");
  active_ = std::make_unique<Scene>(*this, -1, "Empty");
}

Engine::~Engine() {
  // Last callbacks of everything still alive, then free in a safe order.
  for (Scene* s : {active_.get(), persistent_.get()}) {
    // Passing true leaves the objects allocated; the scene resets below free them.
    for (GameObject* root : s->rootObjects()) destroyNow(*root, true);
  }
  active_.reset();
  persistent_.reset();
  // Services shut down after both scenes are gone, so the components' last callbacks still find
  // them in place.
  guardedEach(services_, "shutdown", [](EngineService& svc) { svc.shutdown(); });
  services_.clear();
  // If a newer engine has been created meanwhile, it stays the current one.
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::current() {
  if (!g_current) throw std::logic_error("no engine");
  return *g_current;
}

bool Engine::hasCurrent() { return g_current != nullptr; }

// --- Component state -------------------------------------------------------

void Engine::sync(Component& c) {
  ++structureVersion_;
  if (c.pendingAwake_) return;
  GameObject& go = *c.owner_;
  if (go.activeInHierarchy_ && !c.awoken_) {
    // Set before the call, so a sync() triggered from inside awake() does not run awake() again.
    c.awoken_ = true;
    guardedLazy([&] { return c.className(); }, "awake", [&] { c.awake(); });
  }
  // Worked out after awake(), so a component that disables itself there gets no onEnable().
  const bool want = c.enabled_ && c.awoken_ && go.activeInHierarchy_;
  if (want && !c.live_) {
    // Marked live and listed before onEnable() runs, so a component that disables itself inside it
    // takes the other branch and is removed properly.
    c.live_ = true;
    addLive(c);
    if (!c.started_) unstarted_.emplace_back(&c);
    guardedLazy([&] { return c.className(); }, "onEnable", [&] { c.onEnable(); });
  } else if (!want && c.live_) {
    c.live_ = false;
    removeLive(c);
    guardedLazy([&] { return c.className(); }, "onDisable", [&] { c.onDisable(); });
    // Delayed calls are left alone here, so they survive disabling; retire() is what cancels them.
    scheduler_.stopSequences(c);
  }
}

void Engine::addLive(Component& c) {
  constexpr unsigned kPassLacks[kPassCount] = {Component::kLacksFixedUpdate, Component::kLacksUpdate,
                                               Component::kLacksLateUpdate};
  for (std::size_t p = 0; p < kPassCount; ++p) {
    // A pass whose base callback has already run for this component is skipped, so enabling it
    // again does not bring back an empty call.
    if (c.lacks_ & kPassLacks[p]) continue;
    c.passIndex_[p] = passes_[p].items.size();
    passes_[p].items.push_back(&c);
  }
}

void Engine::removeLive(Component& c) {
  for (PassList& list : passes_) {
    const std::size_t i = c.passIndex_[&list - passes_];
    // passIndex_ may be stale, or 0 for a pass the component never joined, so the slot must be
    // seen to hold this component before it is cleared.
    if (i < list.items.size() && list.items[i] == &c) {
      list.items[i] = nullptr;
      ++list.holes;
    }
  }
}

void Engine::compactPasses() {
  for (std::size_t p = 0; p < kPassCount; ++p) {
    PassList& list = passes_[p];
    if (list.holes == 0) continue;
    std::erase(list.items, nullptr);
    // Erasing shifts the survivors, so their stored places must follow: in [A, null, B], B moves
    // from 2 to 1, and removeLive() would miss it with the old index.
    for (std::size_t i = 0; i < list.items.size(); ++i) list.items[i]->passIndex_[p] = i;
    list.holes = 0;
  }
}

void Engine::setFramesDrawn(bool drawn) {
  if (drawn == framesDrawn_) return;
  framesDrawn_ = drawn;
  if (!drawn) return;
  std::vector<Component*>& updates = passes_[kUpdatePass].items;
  for (const Ref<Component>& ref : waitingForDrawnFrames_) {
    Component* c = ref.get();
    if (!c) continue;
    // Cleared even for a component that is not live, so addLive() puts it in the update pass when
    // it is enabled again.
    c->lacks_ &= ~Component::kLacksUpdate;
    const std::size_t i = c->passIndex_[kUpdatePass];
    // It may still hold its slot if drawing is switched on before the pass has dropped it; adding
    // it again would update it twice a frame.
    const bool listed = i < updates.size() && updates[i] == c;
    if (c->live_ && !listed) {
      c->passIndex_[kUpdatePass] = updates.size();
      updates.push_back(c);
    }
  }
  waitingForDrawnFrames_.clear();
}

void Engine::releaseAwakes() {
  // By index: waking components may create more, which wake in this loop too.
  for (std::size_t i = 0; i < pendingAwake_.size(); ++i) {
    if (Component* c = pendingAwake_[i].get()) {
      // Must be cleared first, as sync() returns early while it is set.
      c->pendingAwake_ = false;
      sync(*c);
    }
  }
  pendingAwake_.clear();
}

template <class Fn>
void Engine::runPass(Pass pass, unsigned lacksBit, Fn&& fn) {
  // Components that become live during the sweep wait for the next one.
  auto& items = passes_[pass].items;
  const std::size_t n = items.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = items[i];
    // A component created during update() is already in the late list, but it is passed over until
    // startPending() has run its start() in the next frame.
    if (!c || !c->started_) continue;
    running_ = c;
    fn(*c);
    if (afterCallback_) afterCallback_(*c);
    running_ = nullptr;
    // The base version ran: this component has nothing to do in this pass.
    if ((c->lacks_ & lacksBit) && items[i] == c) {
      // The slot was compared with c above because the callback may already have removed the
      // component; counting that hole twice would put the tally out.
      items[i] = nullptr;
      ++passes_[pass].holes;
    }
  }
}

void Engine::startPending() {
  // By index, since a start() may enable further components, which join the queue and start in
  // this same loop.
  for (std::size_t i = 0; i < unstarted_.size(); ++i) {
    Component* c = unstarted_[i].get();
    if (!c || !c->live_ || c->started_) continue;
    c->started_ = true;
    guardedLazy([&] { return c->className(); }, "start", [&] { c->start(); });
  }
  // Entries not live now are queued again when they become live.
  unstarted_.clear();
}

// --- Frame loop ------------------------------------------------------------

void Engine::frame() {
  guardedEach(services_, "frameStarting", [](EngineService& svc) { svc.frameStarting(); });
  // A stall counts as at most kMaxRealDelta, and realTime_ adds up these clamped values, so it can
  // fall behind the wall clock.
  const double real = std::clamp(clock_->tick(), 0.0, Time::kMaxRealDelta);
  time_.realDelta_ = real;
  // At a time scale of 0 the game delta is 0: no game time passes, but update() and lateUpdate()
  // still run.
  time_.gameDelta_ = real * time_.timeScale_;
  time_.realTime_ += real;
  time_.gameTime_ += time_.gameDelta_;
  ++time_.frameCount_;
  phase_ = FramePhase::BeginFrame;
  // By index: a hook may create a service on first use.
  guardedEach(services_, "beginFrame", [](EngineService& svc) { svc.beginFrame(); });

  phase_ = FramePhase::Physics;
  startPending();
  physicsSteps();

  phase_ = FramePhase::Update;
  // Run a second time so that components enabled during the physics steps get start() before this
  // frame's updates.
  startPending();
  runPass(kUpdatePass, Component::kLacksUpdate,
          [](Component& c) { guardedLazy([&] { return c.className(); }, "update", [&] { c.update(); }); });

  phase_ = FramePhase::AfterUpdate;
  scheduler_.resumeFrameWaits();
  scheduler_.fireDueInvokes();
  for (Scene* s : {active_.get(), persistent_.get()}) {
    guardedEach(s->systems_, "afterUpdate", [](SceneSystem& sys) { sys.afterUpdate(); });
  }
  guardedEach(services_, "afterUpdate", [](EngineService& svc) { svc.afterUpdate(); });

  phase_ = FramePhase::LateUpdate;
  runPass(kLatePass, Component::kLacksLateUpdate,
          [](Component& c) { guardedLazy([&] { return c.className(); }, "lateUpdate", [&] { c.lateUpdate(); }); });

  phase_ = FramePhase::EndOfFrame;
  endOfFrame();
  phase_ = FramePhase::BetweenFrames;
}

void Engine::physicsSteps() {
  const double step = time_.fixedDelta_;
  // Time left over carries into later frames: with a step of 0.02 s, a frame of 0.05 s runs two
  // steps, if the cap allows, and leaves 0.01 s.
  time_.accumulator_ += time_.gameDelta_;
  int steps = 0;
  // Absorbs rounding, so a sum that falls a hair short of a full step still runs it; the
  // accumulator may then end slightly below zero.
  constexpr double kSlack = 1e-9;
  while (time_.accumulator_ + kSlack >= step && steps < Time::kMaxStepsPerFrame) {
    time_.inFixedStep_ = true;
    guardedEach(services_, "beforeFixedStep", [](EngineService& svc) { svc.beforeFixedStep(); });
    runPass(kFixedPass, Component::kLacksFixedUpdate, [](Component& c) {
      guardedLazy([&] { return c.className(); }, "fixedUpdate", [&] { c.fixedUpdate(); });
    });
    for (Scene* s : {active_.get(), persistent_.get()}) {
      guardedEach(s->systems_, "fixedStep", [step](SceneSystem& sys) { sys.fixedStep(step); });
    }
    // Raised after the systems have stepped, so the hooks and fixedUpdate() calls of a step see
    // the number of steps completed before it.
    ++time_.stepCount_;
    time_.inFixedStep_ = false;
    scheduler_.resumeAfterPhysicsStep();
    time_.accumulator_ -= step;
    ++steps;
  }
  // A long stall drops the backlog instead of spiralling.
  if (steps == Time::kMaxStepsPerFrame) time_.accumulator_ = std::min(time_.accumulator_, step);
}

void Engine::frames(int n) {
  for (int i = 0; i < n; ++i) frame();
}

void Engine::runFor(double seconds) {
  // The small margin stops rounding from adding an extra frame: one second of 1/60 s ticks ends
  // after 60 frames.
  const double end = time_.realTime_ + seconds - 1e-9;
  while (time_.realTime_ < end) frame();
}

void Engine::endOfFrame() {
  // Components go before objects. Going by index also covers a destroy requested from an
  // onDestroy() in this loop, and an entry already gone resolves to null and is skipped.
  for (std::size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
    if (Component* c = componentDestroyQueue_[i].get()) destroyComponentNow(*c);
  }
  componentDestroyQueue_.clear();
  for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
    if (GameObject* go = destroyQueue_[i].get()) destroyNow(*go, false);
  }
  destroyQueue_.clear();
  compactPasses();

  int load = pendingLoad_;
  // Cleared before the scene is replaced, so a load requested while the old scene ends or the new
  // one is built waits for the next frame's end.
  pendingLoad_ = -1;
  for (auto& a : asyncLoads_) {
    if (a->cancelled_ || a->done_) continue;
    // Progress goes 0.3, 0.6, 0.9, so a background load can take over at its third frame end at
    // the earliest.
    a->progress_ = std::min(0.9f, a->progress_ + 0.3f);
    // One scene is activated per frame. A direct loadScene() or an earlier handle wins, and other
    // ready loads wait at 0.9.
    if (a->allowSceneActivation && a->progress_ >= 0.9f && load < 0) {
      load = a->buildIndex_;
      a->progress_ = 1.0f;
      a->done_ = true;
    }
  }
  std::erase_if(asyncLoads_, [](const auto& a) { return a->done_ || a->cancelled_; });
  if (load >= 0) replaceScene(load);

  guardedEach(services_, "endFrame", [](EngineService& svc) { svc.endFrame(); });
}

bool Engine::sceneLoadPending() const {
  if (pendingLoad_ >= 0) return true;
  for (const auto& a : asyncLoads_) {
    if (!a->cancelled_ && !a->done_ && a->allowSceneActivation) return true;
  }
  return false;
}

// --- Destruction -----------------------------------------------------------

void Engine::retire(Component& c) {
  ++structureVersion_;
  // The live_ test makes repeated calls harmless: onDisable() runs once for each time the
  // component was live, while timed work is cancelled on every call.
  if (c.live_) {
    c.live_ = false;
    removeLive(c);
    guardedLazy([&] { return c.className(); }, "onDisable", [&] { c.onDisable(); });
  }
  scheduler_.stopSequences(c);
  scheduler_.cancelInvokes(c);
}

void Engine::destroyComponentNow(Component& c) {
  retire(c);
  if (c.awoken_) guardedLazy([&] { return c.className(); }, "onDestroy", [&] { c.onDestroy(); });
  // onDestroy may have asked for a delayed call or a sequence on itself, or
  // enabled itself again.
  retire(c);
  auto& list = c.owner_->components_;
  // The list owns the component, so this frees it and c must not be used afterwards.
  std::erase_if(list, [&](const auto& p) { return p.get() == &c; });
}

void Engine::destroyNow(GameObject& go, bool unloading) {
  // The children are gathered first because each one unlinks itself from this transform as it is
  // destroyed.
  const auto children = go.transform_.children();
  for (Transform* child : children) destroyNow(child->gameObject(), unloading);
  // By index: a last callback may add components to this object.
  auto& list = go.components_;
  // Every component here is disabled before the first onDestroy() runs, so none of them is still
  // live while its neighbours are torn down.
  for (std::size_t i = 0; i < list.size(); ++i) retire(*list[i]);
  // Components that an onDestroy() adds lie beyond this count: they are retired below but get no
  // onDestroy() of their own.
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component& c = *list[i];
    if (c.awoken_) guardedLazy([&] { return c.className(); }, "onDestroy", [&] { c.onDestroy(); });
  }
  // What onDestroy started here (delayed calls, sequences, components, child
  // objects) must not outlive the object; a component it added and enabled
  // gets its onDisable, so whatever its onEnable registered is let go.
  for (std::size_t i = 0; i < list.size(); ++i) retire(*list[i]);
  while (!go.transform_.children().empty()) destroyNow(go.transform_.children().back()->gameObject(), unloading);
  go.transform_.unlinkFromParent();
  if (!unloading) go.scene_->take(go);  // frees it
}

// --- Scenes ----------------------------------------------------------------

void Engine::registerScene(int buildIndex, std::string name, SceneBuilder builder) {
  builders_[buildIndex] = {std::move(name), std::move(builder)};
}

std::shared_ptr<AsyncSceneLoad> Engine::loadInFlight(int buildIndex) const {
  for (const auto& a : asyncLoads_) {
    if (!a->cancelled_ && !a->done_ && a->buildIndex_ == buildIndex) return a;
  }
  return nullptr;
}

void Engine::loadScene(int buildIndex) {
  if (!hasScene(buildIndex)) {
    spdlog::error("loadScene: no scene with build index {}", buildIndex);
    return;
  }
  // One load of a scene at a time: a background load of it already under way
  // is let through instead of loading the scene a second time.
  if (auto pending = loadInFlight(buildIndex)) {
    spdlog::debug("loadScene({}): its background load is under way and goes ahead now", buildIndex);
    pending->allowSceneActivation = true;
    return;
  }
  // Takes effect at the end of the frame; of several direct requests in one frame, the last
  // replaces the others.
  pendingLoad_ = buildIndex;
}

std::shared_ptr<AsyncSceneLoad> Engine::loadSceneAsync(int buildIndex) {
  if (auto pending = loadInFlight(buildIndex)) {
    spdlog::debug("loadSceneAsync({}): already loading; the same load is handed back", buildIndex);
    return pending;
  }
  auto handle = std::make_shared<AsyncSceneLoad>(buildIndex);
  if (!hasScene(buildIndex)) {
    spdlog::error("loadSceneAsync: no scene with build index {}", buildIndex);
    // This handle is not added to asyncLoads_, so its progress stays at 0 and isDone() stays
    // false.
    handle->cancelled_ = true;
    return handle;
  }
  asyncLoads_.push_back(handle);
  return handle;
}

void Engine::loadSceneNow(int buildIndex) {
  // Unlike loadScene(), this throws for an unknown index and otherwise replaces the scene before
  // returning.
  if (!hasScene(buildIndex)) throw std::invalid_argument("no scene with build index " + std::to_string(buildIndex));
  replaceScene(buildIndex);
}

void Engine::replaceScene(int buildIndex) {
  // The old scene's sequences and delayed calls end before its objects do.
  Scene* old = active_.get();
  scheduler_.stopWhere([old](const Component& c) { return &c.gameObject().scene() == old; });
  for (GameObject* root : old->rootObjects()) destroyNow(*root, true);
  // A last callback may have scheduled work on an old component it still held.
  scheduler_.stopWhere([old](const Component& c) { return &c.gameObject().scene() == old; });
  for (auto& go : old->objects_) go->destroyQueued_ = true;
  compactPasses();
  active_.reset();
  // Comes after the old scene's last callbacks, so whatever they wrote to the store is already
  // there.
  store_->checkpoint();

  // The active scene is null from the reset above until the new one is made, so these hooks must
  // not rely on having one.
  guardedEach(services_, "beforeSceneBuild", [buildIndex](EngineService& svc) { svc.beforeSceneBuild(buildIndex); });
  const auto& [name, builder] = builders_.at(buildIndex);
  active_ = std::make_unique<Scene>(*this, buildIndex, name);
  {
    // Ends with this block, so components have had awake() and onEnable() before services hear
    // sceneLoaded. The guard catches a builder's exception, leaving the scene as far as it was
    // built.
    AwakeHold hold(*this);
    guarded("SceneBuilder", name, [&build = builder, this] { build(*active_); });
  }
  spdlog::info("Scene loaded: {} ({})", buildIndex, name);
  guardedEach(services_, "sceneLoaded", [this](EngineService& svc) { svc.sceneLoaded(*active_); });
}

// --- Finds -----------------------------------------------------------------

GameObject* Engine::findWithTag(std::string_view tag) const {
  // The active scene is searched first, so its match wins over one in the persistent scene;
  // inactive objects and those queued for destruction are passed over.
  for (const Scene* s : {active_.get(), persistent_.get()}) {
    for (const auto& go : s->objects()) {
      if (go->activeInHierarchy() && !go->destroyQueued() && go->compareTag(tag)) return go.get();
    }
  }
  return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const Scene* s : {active_.get(), persistent_.get()}) {
    for (const auto& go : s->objects()) {
      if (go->activeInHierarchy() && !go->destroyQueued() && go->compareTag(tag)) out.push_back(go.get());
    }
  }
  return out;
}

GameObject* Engine::find(std::string_view name) const {
  for (const Scene* s : {active_.get(), persistent_.get()}) {
    for (const auto& go : s->objects()) {
      if (go->activeInHierarchy() && !go->destroyQueued() && go->name() == name) return go.get();
    }
  }
  return nullptr;
}

}  // namespace engine
