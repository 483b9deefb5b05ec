#pragma once
// Legacy animation: named clips played one at a time on this object. While a
// clip plays it moves the object's local position and rotation along its
// keys (and its local scale). Advances in update() with game time, times each clip's own speed.
//
//   animation->play("Door_Open");
//   (*animation)["Door_Open"].speed = -1;   // or setSpeed("Door_Open", -1)

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/render/AnimationClip.h"

namespace engine {

class Animation : public Component {
public:
  /// The playing state of one clip.
  struct State {
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;  ///< negative plays backwards
    float time = 0.0f;   ///< seconds into the clip
    bool playing = false;
    bool poseUnwritten = false;  ///< ended while its pose was not written: written when next drawn
  };

  /// When the pose is written to the object.
  enum class Culling {
    Always,     ///< every frame a clip plays: anything physical, or read by game code
    WhenDrawn,  ///< only while the engine draws frames: a purely visual motion
                ///< (a spinning pickup) that headless runs need not pay for
  };
  /// The clips' clocks run either way, so the pose is the same whenever it is
  /// drawn. While no frame is drawn a WhenDrawn animation costs nothing a
  /// frame: it leaves the update pass, and its clocks are worked out from
  /// the game time when they are next read (through this class's calls) or
  /// frames start being drawn.
  Culling culling = Culling::Always;

  /// Plays the first clip at start().
  bool playAutomatically = false;

  /// Adds a clip, or replaces the clip of the same name (keeping its speed).
  void addClip(std::shared_ptr<const AnimationClip> clip);
  bool hasClip(std::string_view name) const { return find(name) != nullptr; }

  /// Stops the other clips and plays this one from its start (from its end
  /// when its speed is negative). An unknown name logs a warning and returns false.
  bool play(std::string_view name);
  /// Plays the first clip; false when there is none.
  bool play();
  /// Stops every clip; the object keeps its current pose.
  void stop();
  void stop(std::string_view name);
  bool isPlaying() const;
  bool isPlaying(std::string_view name) const;

  /// The state of a clip; throws std::out_of_range for an unknown name.
  State& operator[](std::string_view name);
  /// An unknown name logs a warning and returns false.
  bool setSpeed(std::string_view name, float speed);

  void start() override;
  void update() override;

private:
  State* find(std::string_view name);
  const State* find(std::string_view name) const;
  /// Writes the clip's pose at its time, unless culled.
  void apply(State& s);
  /// Moves the playing clips' clocks on by `dt` seconds of game time, and
  /// writes each one's pose when `pose` (a clip that ends shows its end).
  void advance(float dt, bool pose);
  /// Whether the clip plays at this moment, the clocks brought up to it.
  bool playingNow(const State& s) const;
  /// Brings the clocks of an animation that skips its updates up to now.
  void catchUp();

  /// Set while the clocks stand still between updates (no frame drawn): the
  /// game time they were last brought up to.
  bool behind_ = false;
  double clocksAt_ = 0.0;

  // unique_ptr keeps a State& from operator[] valid when clips are added.
  std::vector<std::unique_ptr<State>> states_;
};

}  // namespace engine
