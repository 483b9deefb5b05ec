#pragma once
// The workhorse of the tests: a fresh engine with a simulated clock (1/60 s a
// frame), an in-memory store and a recording device. Build just the objects a
// case needs in scene(), or load a real scene, then step frames.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/device/RecordingDevice.h"
#include "platform/engine/store/MemoryStore.h"

namespace testing_support {

class EngineFixture : public ::testing::Test {
protected:
  EngineFixture();
  ~EngineFixture() override;

  engine::Engine& engine() { return *engine_; }
  engine::Scene& scene() { return engine_->activeScene(); }
  engine::Store& store() { return engine_->store(); }
  engine::RecordingDevice& device() { return *device_; }
  engine::Time& time() { return engine_->time(); }

  engine::GameObject& object(std::string name = "Object", engine::GameObject* parent = nullptr) {
    return scene().createObject(std::move(name), parent ? &parent->transform() : nullptr);
  }

  void frames(int n) { engine_->frames(n); }
  /// Runs frames for `seconds` of real (simulated) time.
  void run(double seconds) { engine_->runFor(seconds); }

private:
  engine::RecordingDevice* device_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
