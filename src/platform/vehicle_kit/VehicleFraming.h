#pragma once
// How big a vehicle looks to a camera that follows it, against the size the
// cameras' distances are set for (a hatchback: about 1.5 m from its wheels'
// bottoms to its roof and 4 m long). A monster truck on its big wheels gives
// about 1.5, a low hover racer about 0.8; the cameras stand back by as much,
// so every vehicle takes about the same share of the screen.

namespace engine {
class Transform;
}

namespace vehicle {

/// 0.8..1.6; 1 for an object that is not a vehicle or has no solid body yet.
float framingScale(const engine::Transform& car);

/// Metres above (negative: below) the car's origin, in its own frame, of the
/// bottom of its lowest wheel, where its tyres meet the road. 0 for an object
/// with no wheels.
float wheelsBottom(const engine::Transform& car);

/// Metres from the car's middle, in its own frame, to its widest-set
/// wheel's centre: half its track. 0 for an object with no wheels.
float wheelsHalfTrack(const engine::Transform& car);

}  // namespace vehicle
