#pragma once
// Holds a saved profile for the life of one process: an advisory lock (flock) on `profile.lock` in
// the data directory, taken without waiting. A second process that asks for a held profile is told
// at once, before it reads or writes anything, so two programs never play on one profile. The lock
// goes with the object, or with the process however it ends.
#include <memory>
#include <string>

namespace hr {

inline constexpr const char* kProfileLockFileName = "profile.lock";

class ProfileLock {
public:
    // Held: this process has the profile. InUse: another process holds it. Unavailable: no lock
    // file can be made there (the profile itself will not be usable either).
    enum class Status { Held, InUse, Unavailable };
    struct Result {
        std::unique_ptr<ProfileLock> lock;  // set exactly when status is Held
        Status status = Status::Unavailable;
        std::string reason;
    };
    // Creates the data directory when missing.
    static Result acquire(const std::string& dataDir);

    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

private:
    explicit ProfileLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace hr
