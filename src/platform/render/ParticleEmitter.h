#pragma once
// A burst of small coloured particles, thrown out from the object, falling and fading over their
// lifetime. Plays when the object starts (playOnStart) and on every play().
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hr {

class ParticleEmitter final : public Behaviour<ParticleEmitter> {
public:
    int count = 12;
    float speed = 3.0f;     // initial speed, units per second
    float lifetime = 0.6f;  // seconds
    float size = 0.25f;     // edge of one particle
    float gravity = 6.0f;   // downward acceleration
    float upward = 0.6f;    // 0: all directions; 1: straight up
    Color color{1, 1, 1, 1};
    Color colorEnd{1, 1, 1, 0};
    bool playOnStart = true;
    bool loop = false;  // re-emits when a burst ends

    struct Particle {
        Vec3 position;  // world
        Vec3 velocity;
        float age;
    };

    void Start() override;
    void Update() override;
    void play();
    const std::vector<Particle>& particles() const { return particles_; }

private:
    std::vector<Particle> particles_;
};

}  // namespace hr
