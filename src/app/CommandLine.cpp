#include "app/CommandLine.h"

#include <charconv>

namespace hr {

SessionOptions sessionOptions(const Options& options) { return {options.seed, options.dataDir}; }
namespace {
template <class T>
bool parseNumber(const std::string& text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}
bool parseDouble(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}
}  // namespace

Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                o.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "profile" && i == 0) {
            o.command = "profile";
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--match") {
            o.match = true;
        } else if (a == "--frames") {
            if (!value(v)) break;
            if (!parseNumber(v, o.frames) || o.frames < 0) o.error = "--frames takes a whole number >= 0";
        } else if (a == "--seed") {
            if (!value(v)) break;
            if (!parseNumber(v, o.seed)) o.error = "--seed takes a whole number >= 0";
            o.seedGiven = true;
        } else if (a == "--seconds") {
            if (!value(v)) break;
            if (!parseDouble(v, o.seconds) || !(o.seconds >= 0)) o.error = "--seconds takes a number >= 0";
        } else if (a == "--pets") {
            if (!value(v)) break;
            if (!parseNumber(v, o.pets) || o.pets < 0) o.error = "--pets takes a whole number >= 0";
        } else if (a == "--data-dir") {
            if (!value(v)) break;
            o.dataDir = v;
        } else if (a == "--screenshot") {
            if (!value(v)) break;
            o.screenshot = v;
        } else {
            o.error = "unknown option " + a;
        }
        if (!o.error.empty()) break;
    }
    return o;
}

}  // namespace hr
