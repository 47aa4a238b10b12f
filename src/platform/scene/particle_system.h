#pragma once
// A particle system as state: it emits and moves its particles on game time
// (the frame's delta_time), up to a cap, and the backend draws each particle
// as a camera-facing square of its size and colour with the renderer's
// material. Each system draws from its own random source, so particles never
// shift the random draws of the game.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/random.h"
#include "platform/scene/renderer.h"

namespace zel {

// A value drawn uniformly between min and max for each particle.
struct FloatRange {
    float min = 0, max = 0;
    FloatRange() = default;
    FloatRange(float v) : min(v), max(v) {}  // NOLINT: a constant reads as a range of one value
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

struct Particle {
    Vec3 position;  // in the simulation space
    Vec3 velocity;
    Color start_color;
    Color color;  // now, after colour over lifetime
    float start_size = 1;
    float size = 1;  // now, after size over lifetime
    float age = 0;
    float lifetime = 1;
};

enum class SimulationSpace : uint8_t { Local, World };
enum class EmitterShape : uint8_t { Point, Sphere, Cone };

class ParticleSystem : public Renderer {
public:
    ParticleSystem();

    // Main.
    float duration = 5;  // one cycle; a system that does not loop stops emitting after it
    bool looping = true;
    bool play_on_awake = true;
    FloatRange start_lifetime{5};
    FloatRange start_speed{5};
    FloatRange start_size{1};
    Color start_color = Color::white();
    float gravity_modifier = 0;  // times 9.81 units/s^2 downwards
    SimulationSpace simulation_space = SimulationSpace::Local;
    int max_particles = 1000;

    // Emission: particles per second while emitting.
    float emission_rate = 10;

    // Shape: where particles start and which way they fly. A cone opens
    // along the local +z axis.
    EmitterShape shape = EmitterShape::Cone;
    float shape_radius = 1;
    float shape_angle = 25;  // cone half-angle, degrees

    // Over lifetime: from the start values to these at the end of a life.
    std::optional<Color> end_color;
    float end_size_factor = 1;

    void play();
    // Stops emitting; the particles alive live on unless clear is asked.
    void stop(bool clear = false);
    void pause() { paused_ = true; }
    void clear() { particles_.clear(); }
    // Emits count particles at once (still within the cap).
    void emit(int count);
    // Runs the simulation dt game seconds ahead; update() does this every frame.
    void simulate(float dt);
    void reseed(uint64_t seed) { random_.reseed(seed); }

    bool is_playing() const { return playing_; }
    bool is_emitting() const;
    // Playing, or particles still alive.
    bool is_alive() const { return playing_ || !particles_.empty(); }

    const std::vector<Particle>& particles() const { return particles_; }
    size_t particle_count() const { return particles_.size(); }
    Vec3 world_position(const Particle& p) const;

    Bounds world_bounds() const override;

    void awake() override;
    void update() override;

private:
    void spawn();

    std::vector<Particle> particles_;
    Random random_;
    double emit_accumulator_ = 0;
    float playback_time_ = 0;
    bool playing_ = false;
    bool paused_ = false;
};

}  // namespace zel
