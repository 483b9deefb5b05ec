/*
 * Carries out a component's requests through its owner's engine: enabling goes to Engine::sync,
 * timed work to the scheduler, and destruction to a queue emptied at the end of the frame. The
 * engine is reached through owner_, so the component must belong to an object before these calls
 * are made.
 */
#include "platform/engine/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace engine {

std::string demangledName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  // If demangling fails, the raw type name is used.
  std::string s = status == 0 && name ? name.get() : type.name();
  // "engine::Camera" reads better in logs as "Camera".
  if (auto pos = s.rfind("::"); pos != std::string::npos && s.find('<') == std::string::npos) s = s.substr(pos + 2);
  return s;
}

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }

std::string Component::className() const { return demangledName(typeid(*this)); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  engine().sync(*this);
}

void Component::startSequence(Sequence sequence) {
  if (!owner_->activeInHierarchy() || !enabled_ || destroyQueued_) {
    spdlog::warn("{}: a sequence was not started because the component is inactive", className());
    return;
  }
  engine().scheduler().start(*this, std::move(sequence));
}

void Component::stopAllSequences() { engine().scheduler().stopSequences(*this); }

void Component::invoke(std::function<void()> fn, double seconds, std::string name) {
  engine().scheduler().invoke(*this, std::move(fn), seconds, 0, false, std::move(name));
}

void Component::invokeRepeating(std::function<void()> fn, double first, double interval, std::string name) {
  engine().scheduler().invoke(*this, std::move(fn), first, interval, true, std::move(name));
}

void Component::cancelInvokes() { engine().scheduler().cancelInvokes(*this); }
void Component::cancelInvoke(std::string_view name) {
  if (!name.empty()) engine().scheduler().cancelInvokes(*this, name);
}
bool Component::isInvoking() const { return engine().scheduler().isInvoking(*this); }

void Component::skipUpdatesUntilFramesDrawn() {
  // The second test also keeps a component from being listed twice while it waits.
  if (engine().framesDrawn() || (lacks_ & kLacksUpdate)) return;
  // The update pass drops a component whose bit is set once its call returns.
  lacks_ |= kLacksUpdate;
  auto& waiting = engine().waitingForDrawnFrames_;
  // A headless run may load scene after scene: the destroyed are dropped
  // before the list grows.
  if (waiting.size() == waiting.capacity()) std::erase_if(waiting, [](const Ref<Component>& r) { return !r.get(); });
  waiting.emplace_back(this);
}

void Component::destroy() {
  // A repeated call must not queue it again. Until the queue is emptied the component stays live
  // and may still get callbacks this frame.
  if (destroyQueued_) return;
  destroyQueued_ = true;
  // Raising the version marks lists built before this request as out of date.
  ++engine().structureVersion_;
  engine().componentDestroyQueue_.emplace_back(this);
}

}  // namespace engine
