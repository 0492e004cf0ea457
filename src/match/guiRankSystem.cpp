#include "match/guiRankSystem.h"

#include <string>

#include "arena/Controll.h"
#include "match/MatchNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Utf8.h"
#include "presentation/Visuals.h"

namespace hr {
namespace {

std::string firstCharacters(const std::string& text, size_t count) {
    std::u32string points = utf8::decode(text);
    if (points.size() <= count) return text;
    std::string out;
    for (size_t i = 0; i < count; ++i) utf8::append(out, points[i]);
    return out;
}

// Two gone leaders are the same empty entry; live ones compare by identity.
bool sameLeader(const ObjectRef& a, const ObjectRef& b) {
    const bool aGone = !a, bGone = !b;
    if (aGone || bGone) return aGone && bGone;
    return a == b;
}

}  // namespace

void guiRankSystem::Awake() {
    if (unitsTemp.size() < kLeaders) unitsTemp.resize(kLeaders);
    if (unitsScore.size() < kLeaders) unitsScore.resize(kLeaders);
}

ObjectRef guiRankSystem::row(int i) const {
    return i >= 0 && static_cast<size_t>(i) < unitsGUI.size() ? unitsGUI[static_cast<size_t>(i)]
                                                              : ObjectRef{};
}

ObjectRef guiRankSystem::leader(int i) const {
    return i >= 0 && static_cast<size_t>(i) < units.size() ? units[static_cast<size_t>(i)] : ObjectRef{};
}

void guiRankSystem::Update() {
    timer += world().deltaTime();
    if (timer <= kRefreshSeconds) return;
    timer = 0;
    if (!colSet) {
        SetColor();
        colSet = true;
    }
    GetData();
}

void guiRankSystem::SetColor() {
    for (int i = 0; i < kLeaders; ++i) {
        auto* crowd = leader(i)->get<Controll>();
        GameObject* r = row(i).get();
        if (!crowd || !r) continue;
        for (const ObjectRef& child : r->children()) {
            if (child->name() == match::kRowBackground)
                presentation::tint(child, crowd->colorPlayer);
            else if (child->name() == match::kRowName)
                presentation::showText(child, firstCharacters(crowd->names, kNameLength));
        }
    }
}

// A leader absorbed or caught in this frame already counts as gone.
bool guiRankSystem::onField(int i) const {
    GameObject* l = leader(i).get();
    return l && !l->isBeingRemoved();
}

bool guiRankSystem::alreadyPlaced(ObjectRef candidate, int placedCount) const {
    for (int j = 0; j < placedCount; ++j)
        if (sameLeader(unitsTemp[static_cast<size_t>(j)], candidate)) return true;
    return false;
}

void guiRankSystem::GetData() {
    for (int i = 0; i < kLeaders; ++i) {
        if (onField(i)) {
            auto* crowd = leader(i)->get<Controll>();
            unitsScore[static_cast<size_t>(i)] = crowd ? crowd->countPet : 0;
        } else {
            unitsScore[static_cast<size_t>(i)] = 0;
            removeRow(i);
        }
    }
    // Only leaders still on the field take places, so the live rows close up into places 1 to n
    // and never share a height with a row left over from an earlier refresh.
    for (int place = 1; place <= kLeaders; ++place) {
        const size_t slot = static_cast<size_t>(place - 1);
        tempScore = -1;
        unitsTemp[slot] = {};
        for (int i = 0; i < kLeaders; ++i) {
            const int32_t score = unitsScore[static_cast<size_t>(i)];
            if (onField(i) && score > tempScore && !alreadyPlaced(leader(i), place - 1)) {
                tempScore = score;
                unitsTemp[slot] = leader(i);
                tempUnit = i;
            }
        }
        if (!unitsTemp[slot]) continue;  // every live leader is placed; the later places stay empty
        if (GameObject* shown = row(tempUnit).get()) {
            shown->setLocalPosition({0, placeHeight(place), 0});
            presentation::showText(shown->findChild(match::kRowCount), std::to_string(tempScore));
        }
    }
}

void guiRankSystem::removeRow(int i) {
    GameObject* r = row(i).get();
    if (!r) return;
    // Hidden at once: live rows may move into its place in this very refresh.
    r->setActive(false);
    world().destroy(r->ref());
}

void guiRankSystem::FixedUpdate() {
    GameObject* first = unitsTemp.empty() ? nullptr : unitsTemp[0].get();
    // The crown leaves with the leader it sits on (and waits for the first refresh); the next
    // refresh puts it over the new first place.
    crown->setActive(first != nullptr);
    if (first) crown->setPosition(first->position());
}

}  // namespace hr
