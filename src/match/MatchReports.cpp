/*
 * Sends the match's three analytics events by name through the shared logger. The two level events
 * repeat the fixed level description from the header and add the caller's match count; the finish
 * event also carries the result, the play time, a progress figure worked out from it and the
 * continue flag. No state is kept between calls, so the caller has to pass the same count to the
 * start and the finish of one match.
 */
#include "match/MatchReports.h"

#include "services/AnalyticsLogger.h"

namespace hr::match {

using Data = AnalyticsLogger::EventData;

void reportLevelStart(int32_t levelCount) {
    AnalyticsLogger::Instance().ReportEvent("level_start", Data{
                                                               {"level_number", kLevelNumber},
                                                               {"level_name", kLevelName},
                                                               {"level_count", levelCount},
                                                               {"level_diff", kLevelDiff},
                                                               {"level_loop", kLevelLoop},
                                                               {"level_random", "0"},
                                                               {"level_type", kLevelType},
                                                           });
}

// Progress is a whole percentage of kProgressSeconds and is not capped: 90 s gives 90 * 100 / 120
// = 75, and 150 s gives 125. The multiplication has to come first, because in integers 90 / 120 is
// already 0.
void reportLevelFinish(int32_t levelCount, int playSeconds, int continued) {
    AnalyticsLogger::Instance().ReportEvent("level_finish",
                                            Data{
                                                {"level_number", kLevelNumber},
                                                {"level_name", kLevelName},
                                                {"level_count", levelCount},
                                                {"level_diff", kLevelDiff},
                                                {"level_loop", kLevelLoop},
                                                {"level_random", 0},
                                                {"level_type", kLevelType},
                                                {"result", kResult},
                                                {"time", playSeconds},
                                                {"progress", playSeconds * 100 / kProgressSeconds},
                                                {"continue", continued},
                                            });
}

void reportPlaceShown() { AnalyticsLogger::Instance().ReportEvent("gp_ss-place"); }

}  // namespace hr::match
