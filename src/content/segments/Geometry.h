#pragma once
// The numbers the tube, the ball, the run scene and the bot agree on.
//
// Frames. The tube's axis is the z axis of the track root and of the rig
// (they share an origin). Angles about that axis are measured in degrees from
// +x towards +y, the way a positive Euler z turns things. The ball root sits
// in the rig at (0, -kBallPathRadius, 0), straight below the axis, so a rig
// turned by Euler z = theta carries the ball's centre to the angle
// theta - 90 (kBallRestAngle + theta), at distance kBallPathRadius from the axis.
//
// A segment spans local z from 0 to kSegmentLength. Its trap root lies on the
// axis at the segment's origin; every trap part sits inside the trap zone
// [kTrapZoneBegin, kTrapZoneEnd] and inside the tube's inner wall, and the
// segment's "Point" box lies across the whole tube at kPointZ, behind the trap.
//
// Ball models. Every model's first child is the ball itself, a sphere whose
// world radius is kBallRadius once the run screen has scaled the model (1, or
// 50 for the ball skins 22 to 26 and 32 to 41, whose models are built 50
// times smaller): a SphereCollider with its default fields (centre 0,
// radius 0.5) on that child matches the visible ball exactly.
namespace segment_geometry {

inline constexpr float kSegmentLength = 20.0f;

inline constexpr float kTubeRadius = 4.0f;         // inner wall, what the ball rolls on
inline constexpr float kTubeWallThickness = 0.35f;
inline constexpr float kBallRadius = 0.5f;
inline constexpr float kBallPathRadius = kTubeRadius - kBallRadius;  // axis to ball centre
inline constexpr float kBallRestAngle = -90.0f;    // the ball's angle with the rig unturned

// Local z inside a segment.
inline constexpr float kTrapZoneBegin = 4.0f;
inline constexpr float kTrapZoneEnd = 15.0f;
inline constexpr float kPointZ = 17.5f;            // centre of the "Point" box
inline constexpr float kPointDepth = 0.5f;         // its size along z
inline constexpr float kEndZ = 10.0f;              // centre of the end segment's "End" box
// A gem is placed under the segment root; its model sits this far along z,
// which is in the plain segment that always follows a scripted one, clear of
// every trap whatever angle the gem gets.
inline constexpr float kGemZ = 30.0f;
inline constexpr float kGemRadius = 0.45f;

// What a person can do, and what every shipped segment is checked against:
// 0.35 degrees of rig turn per pixel of drag, and a drag of about 1500 pixels
// per second at most. The checks use a little less than that turn rate.
inline constexpr float kTurnDegreesPerPixel = 0.35f;
inline constexpr float kMaxDragPixelsPerSecond = 1500.0f;
inline constexpr float kMaxTurnDegreesPerSecond = kTurnDegreesPerPixel * kMaxDragPixelsPerSecond;  // 525
inline constexpr float kCheckedTurnDegreesPerSecond = 450.0f;
// Forward speeds (units per second) every level segment is checked at; the
// run starts at 10 to 20 and gains 3 after 10, 21, 33, 46, 60 ... segments.
inline constexpr float kCheckedLevelSpeedMax = 40.0f;
// The endless run's segments (ids 10 and 20 to 26) are checked up to here.
inline constexpr float kCheckedEndlessSpeedMax = 55.0f;
// The reveal happens when a segment's origin is this far ahead of the ball.
inline constexpr float kRevealLead = 35.0f;

}  // namespace segment_geometry
