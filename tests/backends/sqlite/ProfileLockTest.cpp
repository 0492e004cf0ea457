/*
 * Checks that a data directory has one holder at a time, and that the hold ends both when the lock
 * object is destroyed and when its process is killed. Each result carries a status, a reason and
 * the lock itself, which must stay alive for as long as the directory is to be held.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "backends/sqlite/ProfileLock.h"
#include "support/ScratchDir.h"

namespace hr::test {
namespace {

namespace fs = std::filesystem;

TEST(ProfileLockTest, OneHolderAtATimeAndTheProfileIsFreeAgainWhenItGoes) {
    ScratchDir dir;
    const std::string dataDir = (dir.path() / "a" / "herdrush").string();
    ProfileLock::Result first = ProfileLock::acquire(dataDir);
    ASSERT_EQ(first.status, ProfileLock::Status::Held) << first.reason;
    EXPECT_TRUE(fs::exists(fs::path(dataDir) / "profile.lock"));

    // A second holder (a descriptor of its own, as another process has) is turned away at once.
    ProfileLock::Result second = ProfileLock::acquire(dataDir);
    EXPECT_EQ(second.status, ProfileLock::Status::InUse);
    EXPECT_FALSE(second.lock);

    first.lock.reset();
    EXPECT_EQ(ProfileLock::acquire(dataDir).status, ProfileLock::Status::Held);
}

TEST(ProfileLockTest, AProcessKilledWhileHoldingTheProfileLetsItGo) {
    ScratchDir dir;
    const std::string dataDir = dir.path().string();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ProfileLock::Result held = ProfileLock::acquire(dataDir);
        const char state = held.status == ProfileLock::Status::Held ? 'H' : 'x';
        (void)!write(ready[1], &state, 1);
        // Keeps the lock held until the kill; returning from here would run the parent's test code
        // in the child.
        pause();
        _exit(0);
    }
    // With the parent's write end closed, a child that dies before reporting gives end of file
    // instead of a read that blocks forever.
    close(ready[1]);
    char state = 0;
    ASSERT_EQ(read(ready[0], &state, 1), 1);
    close(ready[0]);
    ASSERT_EQ(state, 'H');
    EXPECT_EQ(ProfileLock::acquire(dataDir).status, ProfileLock::Status::InUse);

    kill(child, SIGKILL);
    // Waits until the child is really gone, since kill only sends the signal and the lock could
    // still be held.
    waitpid(child, nullptr, 0);
    EXPECT_EQ(ProfileLock::acquire(dataDir).status, ProfileLock::Status::Held);
}

TEST(ProfileLockTest, ADirectoryThatCannotBeMadeIsUnavailableWithItsReason) {
    ScratchDir dir;
    // A regular file cannot be a parent directory, so creating the path below it fails even for
    // root.
    const fs::path blocker = dir.path() / "a-file";
    std::ofstream(blocker) << "in the way";
    const ProfileLock::Result result = ProfileLock::acquire((blocker / "herdrush").string());
    EXPECT_EQ(result.status, ProfileLock::Status::Unavailable);
    EXPECT_NE(result.reason.find(blocker.string()), std::string::npos) << result.reason;
}

}  // namespace
}  // namespace hr::test
