/*
 * Builds numbered profile keys by appending the decimal number to a family's prefix, without a
 * range check: skillKey(3) gives "skill3", matching kSkill3.
 */
#include "state/ProfileKeys.h"

namespace hr::profile {
namespace {

std::string numbered(std::string_view prefix, int number) {
    std::string key(prefix);
    key += std::to_string(number);
    return key;
}

}  // namespace

std::string skinKey(int index) { return numbered(kSkinPrefix, index); }
std::string achiKey(int number) { return numbered(kAchiPrefix, number); }
std::string skillKey(int number) { return numbered(kSkillPrefix, number); }

}  // namespace hr::profile
