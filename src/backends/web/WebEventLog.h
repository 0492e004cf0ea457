#pragma once
// Where the browser build's analytics events go: one line each on the console ("ANALYTICS: ...")
// and one record each in the "events" store of the page's database.
#include <string_view>

namespace hr::webeventlog {

void append(std::string_view line);

}  // namespace hr::webeventlog
