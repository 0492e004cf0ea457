#pragma once
// How the programs start and end a session: a profile held by another program stops the run
// before anything is played, and a run whose profile lost a write ends in failure.
#include <cstdio>

#include "app/ExitStatus.h"
#include "sim/GameSession.h"

namespace hr {

// The status for a session that did not start, after one line on stderr.
inline int refuseRun(const char* program, const GameSession& session) {
    std::fprintf(stderr, "%s: %s; nothing was played\n", program, session.failure.c_str());
    return exit_status::kProfileInUse;
}

// `status`, unless the profile lost a write (the STORE: line said which): then that is failure.
inline int finishRun(const char* program, const GameSession& session, int status) {
    if (!session.store || !session.store->writesLost()) return status;
    std::fprintf(stderr, "%s: a change to the profile in %s could not be saved\n", program,
                 session.dataDir.c_str());
    return status == exit_status::kDone ? exit_status::kProfileNotSaved : status;
}

}  // namespace hr
