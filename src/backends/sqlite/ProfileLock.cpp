/*
 * Goes from directory to file to flock, returning early with a reason when a step fails; the
 * descriptor that passes all three lives in the returned object.
 */
#include "backends/sqlite/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace hr {

ProfileLock::Result ProfileLock::acquire(const std::string& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) return {nullptr, Status::Unavailable, "cannot create " + dataDir + " (" + ec.message() + ")"};
    const std::string path = (std::filesystem::path(dataDir) / kProfileLockFileName).string();
    // Without O_CLOEXEC a program started through exec would inherit the descriptor and could keep
    // the lock after this object is gone.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return {nullptr, Status::Unavailable, "cannot open " + path + " (" + std::strerror(errno) + ")"};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return {nullptr, Status::InUse, "held by another process"};
        return {nullptr, Status::Unavailable, "cannot lock " + path + " (" + std::strerror(error) + ")"};
    }
    // The constructor is private, so std::make_unique cannot call it.
    return {std::unique_ptr<ProfileLock>(new ProfileLock(fd)), Status::Held, {}};
}

ProfileLock::~ProfileLock() {
    // Closing the only descriptor of the lock releases it; the file stays for the next process.
    ::close(fd_);
}

}  // namespace hr
