/*
 * Simulates bursts of particles in world space: play() replaces the current burst with a new one
 * at the object's position, and Update() moves, ages and removes particles, replaying once none
 * are left if loop is set.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hr {

void ParticleEmitter::Start() {
    if (playOnStart) play();
}

void ParticleEmitter::play() {
    Random& rnd = world().random();
    Vec3 origin = gameObject().position();
    particles_.clear();
    for (int i = 0; i < count; ++i) {
        float yaw = rnd.range(0.0f, 2 * kPi);
        float up = rnd.range(upward, 1.0f);
        // Completes a unit direction: up 0.6 leaves 0.8 sideways. The max guards against a
        // negative root.
        float flat = std::sqrt(std::max(0.0f, 1 - up * up));
        Vec3 dir{std::cos(yaw) * flat, up, std::sin(yaw) * flat};
        particles_.push_back({origin, dir * (speed * rnd.range(0.6f, 1.0f)), 0});
    }
}

void ParticleEmitter::Update() {
    float dt = world().deltaTime();
    for (Particle& p : particles_) {
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [&](const Particle& p) { return p.age >= lifetime; });
    if (loop && particles_.empty()) play();
}

}  // namespace hr
