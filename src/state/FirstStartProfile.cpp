#include "state/FirstStartProfile.h"

#include <string>

#include "platform/core/Random.h"
#include "platform/services/KeyValueStore.h"
#include "state/ProfileKeys.h"

namespace hr {
namespace {

void writeStartingValues(KeyValueStore& store, Random& random) {
    using namespace profile;
    store.setInt(kGiftDay, kStartGiftDay);
    int number = random.rangeExclusive(kStartNicknameNumberMin, kStartNicknameNumberEnd);
    store.setString(kNickname, std::string(kStartNicknamePrefix) + std::to_string(number));
    store.setInt(kNewDay, kStartNewDay);
    store.setInt(kWeekDay, kStartWeekDay);
    store.setInt(kFirstStart, kStartFirstStart);
    store.setInt(kGold, kStartGold);
    for (int skill = kFirstSkill; skill <= kLastSkill; ++skill)
        store.setInt(skillKey(skill), kStartSkillLevel);
    store.setInt(skinKey(kStartOwnedSkin), kMarked);
    store.setInt(kInstBtn, kStartInstBtn);
}

}  // namespace

// One transaction: "firstStart" is among the first values written, so a run stopped half-way
// through separate writes would leave a profile that never gets its gold, upgrades or skin.
bool writeFirstStartProfile(KeyValueStore& store, Random& random) {
    return store.update([&](KeyValueStore& s) { writeStartingValues(s, random); });
}

bool ensureFirstStartProfile(KeyValueStore& store, Random& random) {
    // A profile that has its values needs no write lock just to find that out.
    if (store.getInt(profile::kFirstStart) != 0) return false;
    bool wrote = false;
    // The test and the writes share the transaction, so two first runs cannot both write.
    const bool kept = store.update([&](KeyValueStore& s) {
        if (s.getInt(profile::kFirstStart) != 0) return;
        writeStartingValues(s, random);
        wrote = true;
    });
    return wrote && kept;
}

}  // namespace hr
