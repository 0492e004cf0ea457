#pragma once
// The match's analytics events, with their parameters in the order they are sent. Each goes
// through the analytics logger in service; with no logger the report is dropped.
#include <cstdint>

namespace hr::match {

// Every match is the same level of the same kind; these go out unchanged.
inline constexpr int kLevelNumber = 1;
inline constexpr const char* kLevelName = "stage_1";
inline constexpr const char* kLevelDiff = "easy";
inline constexpr int kLevelLoop = 1;
inline constexpr const char* kLevelType = "normal";
inline constexpr const char* kResult = "win";  // every finished match, whatever the place
inline constexpr int kProgressSeconds = 120;   // play time that counts as 100 % progress

// "level_start": `levelCount` is the number of matches started, this one included.
void reportLevelStart(int32_t levelCount);
// "level_finish": `playSeconds` whole seconds of unfrozen play, `continued` 1 after extra time.
void reportLevelFinish(int32_t levelCount, int playSeconds, int continued);
// "gp_ss-place": the final place was shown.
void reportPlaceShown();

}  // namespace hr::match
