#pragma once
// The engine's debug log: debug lines and error lines, nothing more. Each line names its subsystem
// ("STORE: ...", "FONT: ..."). Tests can capture lines instead of printing them.
#include <functional>
#include <string>
#include <string_view>

namespace hr::log {

enum class Level { Debug, Error };

void debug(std::string_view line);
void error(std::string_view line);

// Replaces the sink (stderr by default); returns the previous one. Passing nullptr restores stderr.
using Sink = std::function<void(Level, std::string_view)>;
Sink setSink(Sink sink);

// Debug lines are off unless HERDRUSH_DEBUG is set in the environment or enabled here.
void setDebugEnabled(bool enabled);

}  // namespace hr::log
