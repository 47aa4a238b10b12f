/*
 * Runs a particle emitter step by step: it moves and ages the live particles, removes the dead,
 * then spawns new ones for the time passed. simulate does this work, driven by update or called
 * directly, and both steady emission and bursts go through emit to spawn. Particles are stored in
 * the simulation space and converted to world space when read. Stopping ends emission and lets
 * live particles run on, while pausing freezes them too.
 */
#include "platform/scene/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/time.h"
#include "platform/world.h"

namespace zel {
namespace {
// Distinct, repeatable seeds: the n-th system made gets the same stream in
// every run.
uint64_t next_seed() {
    static uint64_t n = 0;
    return 0x9A27C1E5ull + 7919ull * ++n;
}

constexpr float kGravity = 9.81f;
}  // namespace

ParticleSystem::ParticleSystem() : random_(next_seed()) {}

void ParticleSystem::awake() {
    if (play_on_awake) play();
}

// While watched() is false the playback clock stands still too, so a system that does not loop
// stays playing until simulate runs again.
void ParticleSystem::update() {
    // Particles are only ever read to draw them.
    if (world().watched()) simulate(zel::time().delta_time);
}

// On a paused system this resumes where it left off; the clock and the carried fraction restart
// only from a stopped one.
void ParticleSystem::play() {
    if (!playing_) {
        playback_time_ = 0;
        emit_accumulator_ = 0;
    }
    playing_ = true;
    paused_ = false;
}

void ParticleSystem::stop(bool clear_particles) {
    playing_ = false;
    paused_ = false;
    emit_accumulator_ = 0;
    if (clear_particles) clear();
}

bool ParticleSystem::is_emitting() const {
    return playing_ && !paused_ && (looping || playback_time_ < duration);
}

// Ignores playing and paused, so a burst works on a stopped system.
void ParticleSystem::emit(int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < max_particles; ++i) spawn();
}

void ParticleSystem::spawn() {
    Particle p;
    Vec3 dir{0, 0, 1};
    Vec3 pos{0, 0, 0};
    switch (shape) {
        case EmitterShape::Point: {
            float a = random_.range(0.0f, 6.2831853f), z = random_.range(-1.0f, 1.0f);
            float r = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = {r * std::cos(a), r * std::sin(a), z};
            break;
        }
        case EmitterShape::Sphere: {
            float a = random_.range(0.0f, 6.2831853f), z = random_.range(-1.0f, 1.0f);
            float r = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = {r * std::cos(a), r * std::sin(a), z};
            // The cube root spreads positions evenly through the volume: a draw of 0.125 lands at
            // half the radius, which encloses an eighth of the sphere.
            pos = dir * (shape_radius * std::cbrt(random_.value()));
            break;
        }
        case EmitterShape::Cone: {
            float a = random_.range(0.0f, 6.2831853f);
            float spread = random_.value();
            // The square root spreads positions evenly over the disc: a spread of 0.25 gives half
            // the radius and, with a 25 degree cone, a tilt of 12.5.
            float base = shape_radius * std::sqrt(spread);
            pos = {base * std::cos(a), base * std::sin(a), 0};
            // Particles from the rim lean out by the full angle, from the centre not at all.
            float tilt = glm::radians(shape_angle) * std::sqrt(spread);
            dir = {std::sin(tilt) * std::cos(a), std::sin(tilt) * std::sin(a), std::cos(tilt)};
            break;
        }
    }
    p.velocity = dir * random_.range(start_speed.min, start_speed.max);
    p.position = pos;
    if (simulation_space == SimulationSpace::World && game_object()) {
        const Transform& t = transform();
        p.position = t.transform_point(pos);
        // Velocity is only rotated, so the transform's scale leaves the speed alone.
        p.velocity = t.rotation() * p.velocity;
    }
    p.start_color = p.color = start_color;
    p.start_size = p.size = random_.range(start_size.min, start_size.max);
    // The floor keeps age / lifetime in simulate from dividing by zero.
    p.lifetime = std::max(1e-4f, random_.range(start_lifetime.min, start_lifetime.max));
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (paused_ || dt <= 0) return;
    Vec3 gravity{0, -kGravity * gravity_modifier, 0};
    if (simulation_space == SimulationSpace::Local && game_object() && gravity_modifier != 0)
        gravity = glm::inverse(transform().rotation()) * gravity;
    // Moving comes before emitting, so a new particle is first seen at its spawn point with age 0.
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        float t = clamp01(p.age / p.lifetime);
        p.color = end_color ? lerp(p.start_color, *end_color, t) : p.start_color;
        p.size = p.start_size * (1 + (end_size_factor - 1) * t);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (is_emitting()) {
        // Emission ends exactly at the end of a cycle that does not loop.
        float emitting_for = looping ? dt : std::min(dt, duration - playback_time_);
        // At rate 10 and dt 1/60 each step adds about 0.167, so a particle appears every sixth
        // step.
        emit_accumulator_ += std::max(0.0f, emission_rate) * emitting_for;
        // The small allowance keeps float noise in dt from losing a particle.
        int n = static_cast<int>(emit_accumulator_ + 1e-5);
        // The whole count is taken off even when the cap blocks some of it, so no backlog bursts
        // out later.
        emit_accumulator_ -= n;
        emit(n);
    }
    if (playing_) {
        playback_time_ += dt;
        if (looping && duration > 0) playback_time_ = std::fmod(playback_time_, duration);
        // A system that does not loop counts as playing until its last particle dies.
        if (!looping && playback_time_ >= duration && particles_.empty()) playing_ = false;
    }
}

Vec3 ParticleSystem::world_position(const Particle& p) const {
    if (simulation_space == SimulationSpace::World || !game_object()) return p.position;
    return transform().transform_point(p.position);
}

Bounds ParticleSystem::world_bounds() const {
    if (particles_.empty()) return Renderer::world_bounds();
    Bounds b;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Vec3 wp = world_position(particles_[i]);
        float r = particles_[i].size / 2;
        if (i == 0) {
            b.min = wp - Vec3(r);
            b.max = wp + Vec3(r);
        } else {
            b.encapsulate(wp - Vec3(r));
            b.encapsulate(wp + Vec3(r));
        }
    }
    return b;
}

}  // namespace zel
