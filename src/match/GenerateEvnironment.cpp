/*
 * Alternates between arming and spawning: a tick that finds doit false sets it, trigger contact
 * before the next tick clears it, and a tick that finds it still set spawns a piece through
 * choosePiece and disarms again.
 */
#include "match/GenerateEvnironment.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hr {

void GenerateEvnironment::Awake() {
    timer = 999;
    if (timerGenerate == 0) timerGenerate = kDefaultTick;
}

void GenerateEvnironment::OnTriggerStay(Collider&) { doit = false; }

void GenerateEvnironment::Update() {
    timer += world().deltaTime();
    if (timer <= timerGenerate) return;
    timer = 0;
    if (doit) {
        Generate();
        doit = false;
    } else {
        doit = true;
    }
}

int GenerateEvnironment::choosePiece() {
    Random& rnd = world().random();
    // The first draw is made even when miniEnv replaces it, so both settings use the same stream.
    int a = rnd.range(0, 1);
    if (miniEnv) a = rnd.range(0, 4);
    if (a == 0 || Objects.size() < 2) return 0;
    // A nonzero draw picks among the remaining pieces, both ends included: with four pieces, index
    // 1, 2 or 3.
    return rnd.range(1, static_cast<int>(Objects.size()) - 1);
}

void GenerateEvnironment::Generate() {
    if (Objects.empty()) return;
    ObjectRef piece = Objects[static_cast<size_t>(choosePiece())];
    GameObject* original = piece.get();
    if (!original) return;
    ObjectRef copy = world().instantiate(piece, gameObject().position(), original->rotation());
    copy->translateWorld({0, kRaise, 0});
}

}  // namespace hr
