#pragma once
// A scenery generator: drops a random piece from `Objects` at its own position whenever its trigger
// area has stayed empty for a whole tick. The piece just placed keeps the area busy, so the generator
// refills only after the piece is gone (culled far from the hero, for example).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hr {

class GenerateEvnironment : public Behaviour<GenerateEvnironment> {
public:
    std::vector<ObjectRef> Objects;  // scene: piece templates, at least 2; element 0 is the common one
    float timer = 999;               // seconds since the last tick; 999 so the first tick is the first frame
    bool doit = false;               // the area has stayed empty since the last tick
    bool miniEnv = false;            // scene: makes element 0 rarer (1 in 5 instead of 1 in 2)
    float timerGenerate = 0;         // scene: tick length in seconds; 0 means 0.7

    static constexpr float kDefaultTick = 0.7f;
    static constexpr float kRaise = 2.0f;  // a piece appears this far above the generator

    void Awake() override;
    void Update() override;
    void OnTriggerStay(Collider& other) override;

    // Spawns one random piece at the generator.
    void Generate();

private:
    int choosePiece();
};

}  // namespace hr
