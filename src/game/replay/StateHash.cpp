/*
 * Feeds the run's values one after another into a byte buffer and hashes the whole buffer once at
 * the end. The order and width of the values shape the result, so adding, dropping or moving an
 * add in stateHash changes the hash of an unchanged run.
 */
#include "game/replay/StateHash.h"

#include <vector>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/replay/BitsAs.h"
#include "game/replay/ReplayFile.h"
#include "game/state/GameConstant.h"
#include "game/vehicle/Motor.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle_kit/VehicleRoot.h"

namespace replay {
namespace {

class Fold {
public:
  void add(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void add(double v) { add(bitsAs<std::uint64_t>(v)); }
  void add(float v) { add(static_cast<std::uint64_t>(bitsAs<std::uint32_t>(v))); }
  // Going through uint32 keeps a negative int from sign-extending: -1 is stored as FF FF FF FF 00
  // 00 00 00, low byte first.
  void add(int v) { add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v))); }
  void add(bool v) { add(static_cast<std::uint64_t>(v)); }
  std::uint64_t value() const { return fnv1a(bytes_); }

private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace

std::uint64_t stateHash(engine::Engine& engine, int startBalance) {
  Fold f;
  f.add(static_cast<std::uint64_t>(engine.time().physicsStepCount()));
  f.add(engine.time().time());
  // A missing controller adds no bytes at all, not zeros; a missing car or motor below does the
  // same.
  if (GamePlayScript_Handler* c = GamePlayScript_Handler::gph.get()) {
    f.add(c->totalTime);
    f.add(c->IsGameStarted);
    f.add(c->level_complete_or_fail_event);
  }
  f.add(GameConstant::nosCount);
  f.add(GameConstant::respawnCount);
  // Subtracting the starting balance leaves this run's change: 1500 stored with a start of 1200
  // adds 300.
  f.add(engine.store().getInt("totalCoins_Earned", 0) - startBalance);
  vehicle::VehicleRoot* car = VehicleMenu::VM ? VehicleMenu::VM->vp.get() : nullptr;
  if (car) {
    const engine::Transform& t = car->transform();
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    const glm::vec3 v = car->body().velocity();
    const glm::vec3 w = car->body().angularVelocity();
    f.add(car->gameObject().activeInHierarchy());
    for (float x : {p.x, p.y, p.z, q.w, q.x, q.y, q.z, v.x, v.y, v.z, w.x, w.y, w.z}) f.add(x);
    if (const Motor* motor = car->gameObject().getComponentInChildren<Motor>(true)) f.add(motor->boost);
  }
  return f.value();
}

}  // namespace replay
