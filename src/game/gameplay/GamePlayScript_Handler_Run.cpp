// The run's own marks: its time (the game time the race clock ran), its
// stunt score and best stunt, and at the completion the medal the time
// earns and the level's records it improves. They are a measure of how
// well the level was driven; stars, coins and unlocking do not use them.

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/state/GameConstant.h"
#include "game/state/LevelRecords.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/vehicle_kit/StuntDetector.h"


void GamePlayScript_Handler::countRunTime(float dt) {
  runSeconds_ += dt;
  // What is scored after the run is decided (the skid past the finish line)
  // is not the run's.
  if (const VehicleMenu* vm = VehicleMenu::VM.get()) {
    if (const vehicle::StuntDetector* stunts = vm->stunts()) {
      runScore_ = static_cast<int>(std::lround(std::min(stunts->score(), 2.0e9f)));
      runBestStunt_ = stunts->bestStunt();
      runBestStuntScore_ = stunts->bestStuntScore();
    }
  }
}

std::vector<std::pair<std::string, int>> GamePlayScript_Handler::settleRunRecords() {
  const MedalTimes times = currentArchitecture ? currentArchitecture->medals : MedalTimes{};
  runMedal_ = medalFor(runSeconds_, times);
  spdlog::info("Run: time {:.2f} s, {} (gold {:.1f} s, silver {:.1f} s, bronze {:.1f} s), score {}{}", runSeconds_,
               medalName(runMedal_), times.gold, times.silver, times.bronze, runScore_,
               runBestStunt_.empty() ? "" : ", best stunt " + runBestStunt_);
  return LevelRecords::improvements(engine().store(), GameConstant::selectedMode, selectedLevel_Prefs, runMedal_,
                                    runScore_, runSeconds_);
}

void GamePlayScript_Handler::showRunOnResults() {
  if (MedalText) {
    std::string name = runMedal_ == Medal::None ? "NO MEDAL" : medalName(runMedal_) + " MEDAL";
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    MedalText->text = "<b>" + name + "</b>";
  }
  if (MedalBadge) {
    MedalBadge->setActive(true);
    if (auto* badge = MedalBadge->getComponent<engine::Image>()) badge->color = medalColor(runMedal_);
  }
  if (RunScoreText) {
    // The run's time has its own line, beside the level's best.
    std::string line = "Score " + VehicleMenu::formatThousands(runScore_);
    if (!runBestStunt_.empty()) {
      line += fmt::format("   Best stunt: {} ({})", runBestStunt_, VehicleMenu::formatThousands(runBestStuntScore_));
    }
    RunScoreText->text = line;
  }
}
