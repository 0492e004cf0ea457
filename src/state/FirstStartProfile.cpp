#include "state/FirstStartProfile.h"

#include <string>

#include "platform/core/Random.h"
#include "platform/services/KeyValueStore.h"
#include "state/ProfileKeys.h"

namespace hr {

void writeFirstStartProfile(KeyValueStore& store, Random& random) {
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

bool ensureFirstStartProfile(KeyValueStore& store, Random& random) {
    if (store.getInt(profile::kFirstStart) != 0) return false;
    writeFirstStartProfile(store, random);
    return true;
}

}  // namespace hr
