/*
 * Makes a uniquely named directory under the system's temporary one, throwing if that fails, and
 * deletes its tree at the end.
 */
#include "support/ScratchDir.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace hr::test {

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "herdrush-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so path_ is set afterwards.
    if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace hr::test
