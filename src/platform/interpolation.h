#pragma once
// Drawing between fixed steps. What moves on the fixed steps moves in jumps
// of 0.02 s while frames come at the display's pace: at 60 Hz one frame in
// six would see no step, at 144 Hz two in three. An object that carries an
// Interpolation is drawn at a pose blended between its last two fixed-step
// poses, by how far game time has run past the last step (as engines do for
// physics bodies), so the picture moves on every frame.
//
// Only the picture sees the blend: inside a DrawPoses scope the transforms
// hold their drawn poses, outside it they hold the simulated ones, which every
// rule, trigger and test reads. The picture lags the simulation by at most one
// step. Changes made outside the fixed steps (a turn in update) show at once;
// a jump made inside a fixed step glides over one step unless teleport() is
// called after it.
#include <vector>

#include "platform/object.h"
#include "platform/world.h"

namespace zel {

class Interpolation : public Component {
public:
    // Forgets the last step's motion: the next picture shows the pose as it is.
    void teleport();

    // What the drawing adds to the local position, and the turn it puts in
    // front of the local rotation, at that fraction of a step past the last
    // one (0: the step before it, 1: the last step itself).
    [[nodiscard]] Vec3 position_offset(float fraction) const;
    [[nodiscard]] Quat rotation_offset(float fraction) const;

    void on_enable() override;
    void on_disable() override;

private:
    friend class InterpolationSystem;
    void before_step();
    void after_step();

    Vec3 prev_position_{0, 0, 0}, last_position_{0, 0, 0};
    Quat prev_rotation_{1, 0, 0, 0}, last_rotation_{1, 0, 0, 0};
};

// Records the poses around each fixed step; made by the first Interpolation.
class InterpolationSystem : public System {
public:
    void before_fixed_step(World&) override;
    void after_fixed_step(World&) override;

    void add(Interpolation* c);
    void remove(Interpolation* c);
    // The enabled ones on active objects, in the order they were enabled.
    [[nodiscard]] std::vector<Interpolation*> live() const;

private:
    std::vector<Ref<Interpolation>> items_;
};

// For its lifetime, every interpolated transform of the world holds its drawn
// pose; the simulated poses come back, exactly, when it ends. Draw inside one.
class DrawPoses {
public:
    explicit DrawPoses(World& w);
    ~DrawPoses();
    DrawPoses(const DrawPoses&) = delete;
    DrawPoses& operator=(const DrawPoses&) = delete;

private:
    struct Saved {
        Ref<Interpolation> item;
        Vec3 position;
        Quat rotation;
    };
    std::vector<Saved> saved_;
};

}  // namespace zel
