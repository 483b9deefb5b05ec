#pragma once
// The scripted opening of a level, on the level's cutscene object: the camera
// flies between four viewpoints while the driver walks, the phone rings, the
// player answers, a passenger asks for a ride and the driver agrees (spoken
// and typed), the driver walks on and gets into the car, and the gameplay
// controls come back. It never calls the gameplay controller: it only hides
// and shows the control objects it is given.
//
// The chain, all waits in game seconds:
//   A start():        camera to viewpoint 0 (3 s); hide SkipBtn, PauseBtn, GameControls
//   B after 6 s:      "Walk", camera to 1 (2.5 s), the driver's path mover starts
//   C after 4 s:      camera to 2 (2.5 s), the driver stops, "Idle"; the phone rings
//                     (canvas, phone UI and model shown) and the chain waits for OnCallPicked
//   D OnCallPicked:   phone UI hidden, ring stopped, "CellPhone" at speed 1.4; 2.5 s;
//                     passenger's voice and line, voice length + 1 s; driver's voice
//                     and line, voice length + 1 s; walk on, phone put away; 3 s;
//                     camera to 3 (2.5 s)
//   E after 8 s:      blur shown, "EnteringCar"
//   F after 2 s:      canvas hidden; controls, skip and pause shown; finished()
//   G SkipCutScene:   1 s later blur and controls shown, canvas hidden, own object
//                     deactivated (which ends every step still to come)
//   hangUp():         the level's time for its opening ran out and the call was
//                     never answered: the ring stops and the opening ends as G
//                     ends it, at once
// Each step writes "StartingCutScene <step>" to the log.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/render/Animation.h"
#include "platform/engine/ui/Text.h"

namespace engine {
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine

class StartingCutScene : public engine::Component {
public:
  using Object = engine::Ref<engine::GameObject>;

  static constexpr const char* kFemaleLine = "Hello Captain! Can you pick me from my location?";
  static constexpr const char* kDriverLine = "Yeah Sure! I'll be there as soon as possible.";

  // Scene settings, in the order the scene editor shows them.
  Object Driver;  ///< carries the path mover with the walking path
  Object CellPhoneUI;
  Object CellPhoneModel;  ///< has the ring tone's audio source
  Object BlurScreen;
  Object CameraCutScene;
  std::vector<engine::Ref<engine::Transform>> CameraPositions;  ///< viewpoints 0..3
  std::shared_ptr<const engine::AudioClip> DriverVoice;
  std::shared_ptr<const engine::AudioClip> FemaleVoice;
  engine::Ref<engine::Animation> DriverAnimator;  ///< "Walk", "Idle", "CellPhone", "EnteringCar"
  engine::Ref<engine::Text> DriverText;
  engine::Ref<engine::Text> FemaleText;
  Object GameControls;
  Object CutsceneCanvas;
  Object SkipBtn;
  Object PauseBtn;

  /// Sequence A.
  void start() override;
  /// The phone's answer button: sequence D. Its first step hides the button,
  /// so a call is answered once.
  void OnCallPicked();
  /// The cutscene's skip button: sequence G.
  void SkipCutScene();
  /// The level's time for its opening is over. An unanswered call (ringing
  /// or still to come) is given up: the ring stops and the opening ends as a
  /// skip ends it, without the skip's second. An answered call plays on.
  void hangUp();
  /// Types `endVal` into `textComponent` in about 3.33 s of game time,
  /// whatever its length.
  void TypeText(engine::Text& textComponent, const std::string& endVal);

  /// The controls are back (F ran) or the cutscene was skipped (G ran): the
  /// level may go on to its car.
  bool finished() const { return finished_; }
  /// The phone is ringing and waits for the answer button.
  bool ringing() const { return ringing_; }
  /// The answer button was pressed.
  bool answered() const { return answered_; }

private:
  engine::Sequence driverSetsOff();   // B
  engine::Sequence phoneRings();      // C
  engine::Sequence callAnswered();    // D
  engine::Sequence carReached();      // E
  engine::Sequence controlsBack();    // F
  engine::Sequence skip();            // G
  /// What a skip leaves: the blur and the controls shown, the canvas hidden,
  /// and this object deactivated, which ends every step still to come.
  void endAsSkipped();
  void cameraMove(std::size_t viewpoint, float seconds);
  void step(const char* name) const;

  bool finished_ = false;
  bool ringing_ = false;
  bool answered_ = false;
};
