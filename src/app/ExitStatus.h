#pragma once
// The exit statuses of both programs; `usage()` lists them, and `make play` reads the no-window
// status from `herdrush --help`, so this file is their one definition.
#include "backends/sdl/SdlApp.h"

namespace hr::exit_status {

inline constexpr int kDone = 0;
// The run failed: a screenshot not written, a profile that cannot be read.
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;
// No window or GL ES 3 context could be had (the window backend's own status).
inline constexpr int kNoWindow = SdlApp::kExitNoWindow;
// Another program holds the profile; this one played nothing.
inline constexpr int kProfileInUse = 4;
// The run went through but a change to the profile could not be saved.
inline constexpr int kProfileNotSaved = 5;

}  // namespace hr::exit_status
