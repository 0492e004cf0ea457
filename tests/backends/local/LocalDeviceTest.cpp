/*
 * These tests check how the local device makes an install id, keeps it in the file install_id and
 * reads it back in later runs, and what it does when that file is damaged or can't be written. A
 * new LocalDevice on the same directory stands for a new run of the program. One test forks real
 * processes to race for the first id. The rest cover the system language taken from locale
 * variables and the UTC clock, with ScopedEnv keeping environment changes from leaking into other
 * tests.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backends/local/LocalDevice.h"
#include "platform/services/KeyValueStoreContract.h"
#include "services/ServiceTestSupport.h"

namespace hr::test {
namespace {

namespace fs = std::filesystem;

// Returns the whole file, line ends included; a file that can't be opened gives an empty string,
// which then fails the comparison.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv {
public:
    // A null value unsets the variable. The old value is copied into a string because setenv may
    // invalidate the pointer getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, and the destructor uses it again, so pass a string literal or
    // something that lives as long.
    const char* name_;
    // Empty means the variable was not set before, which is different from being set to an empty
    // string.
    std::optional<std::string> old_;
};

TEST(LocalDeviceTest, TheInstallIdIsMadeOnceAndReusedByLaterRuns) {
    ScratchDir dir;
    const std::string first = LocalDevice(dir.path().string()).deviceUniqueIdentifier();
    EXPECT_TRUE(isInstallId(first)) << first;
    // Index 14 is the first digit of the third group: 8 digits, a dash, 4 digits and a dash come
    // before it.
    EXPECT_EQ(first[14], '4') << first;  // version 4: random
    EXPECT_EQ(readFile(dir.path() / "install_id"), first + "\n");
    EXPECT_EQ(LocalDevice(dir.path().string()).deviceUniqueIdentifier(), first);

    ScratchDir other;
    EXPECT_NE(LocalDevice(other.path().string()).deviceUniqueIdentifier(), first);
}

TEST(LocalDeviceTest, FreshIdsDoNotRepeat) {
    std::set<std::string> ids;
    for (int i = 0; i < 200; ++i) ids.insert(newInstallId());
    EXPECT_EQ(ids.size(), 200u);
}

TEST(LocalDeviceTest, ADamagedIdFileIsReplacedWithAFreshId) {
    ScratchDir dir;
    // The last case starts with 36 characters that form a valid id, so a reader that checked only
    // that prefix would accept it and leave the file as it was.
    for (const char* garbage : {"", "not-an-id\n", "3f2a9c4e-0000-4000-8000-00000000beef-and-more\n"}) {
        SCOPED_TRACE(garbage);
        // Opening truncates the good id left by the previous pass, and the temporary stream is
        // closed at the semicolon, before the device reads the file.
        std::ofstream(dir.path() / "install_id") << garbage;
        const std::string id = LocalDevice(dir.path().string()).deviceUniqueIdentifier();
        EXPECT_TRUE(isInstallId(id)) << id;
        EXPECT_EQ(readFile(dir.path() / "install_id"), id + "\n");
    }
}

TEST(LocalDeviceTest, AnIdWrittenInUpperCaseIsKept) {
    ScratchDir dir;
    std::ofstream(dir.path() / "install_id") << "3F2A9C4E-0000-4000-8000-00000000BEEF\n";
    EXPECT_EQ(LocalDevice(dir.path().string()).deviceUniqueIdentifier(),
              "3F2A9C4E-0000-4000-8000-00000000BEEF");
}

TEST(LocalDeviceTest, AnUnwritableDirectoryGivesAnIdForThisRunWithOneErrorLine) {
    ScratchDir dir;
    const fs::path blocker = dir.path() / "a-file";
    std::ofstream(blocker) << "in the way";
    ThreadSafeLog log;
    const LocalDevice device((blocker / "herdrush").string());
    EXPECT_TRUE(isInstallId(device.deviceUniqueIdentifier()));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0].rfind("DEVICE: ", 0), 0u) << log.errors()[0];
}

std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename());
    // directory_iterator gives entries in no set order; sorting makes the lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(LocalDeviceTest, FirstRunsStartedAtOnceAgreeOnOneIdAndLeaveNoTemporaryFiles) {
    constexpr int kRuns = 8;
    ScratchDir dir;
    const std::string dataDir = (dir.path() / "herdrush").string();
    // Two pipes: the gate holds the children back until all are forked, and ids carries their
    // answers to the parent.
    int gate[2], ids[2];
    ASSERT_EQ(pipe(gate), 0);
    ASSERT_EQ(pipe(ids), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kRuns; ++i) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A read on the gate sees end of file only once every copy of its write end is closed,
            // including the one this child inherited.
            close(gate[1]);
            char byte;
            (void)!read(gate[0], &byte, 1);  // every run starts when the gate closes
            const std::string id = LocalDevice(dataDir).deviceUniqueIdentifier();
            // _exit leaves without running destructors or the test framework's exit code, which
            // belong to the parent. Each id is one write of 36 bytes, small enough for a pipe to
            // keep whole among several writers.
            _exit(write(ids[1], id.data(), id.size()) == static_cast<ssize_t>(id.size()) ? 0 : 1);
        }
        children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]);
    // Without this the read loop below would never see end of file, as the parent would itself
    // still hold a write end.
    close(ids[1]);
    // Waiting before reading can't block the children: 8 ids of 36 bytes are 288 bytes, which fit
    // in the pipe.
    for (pid_t child : children) waitpid(child, nullptr, 0);
    std::set<std::string> seen;
    char id[36];
    int count = 0;
    while (read(ids[0], id, sizeof id) == static_cast<ssize_t>(sizeof id)) {
        seen.insert(std::string(id, sizeof id));
        ++count;
    }
    close(ids[0]);
    EXPECT_EQ(count, kRuns);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(readFile(fs::path(dataDir) / "install_id"), *seen.begin() + "\n");
    EXPECT_EQ(filesIn(dataDir), std::vector<std::string>{"install_id"});
}

TEST(LocalDeviceTest, AnIdThatCannotBeKeptNamesTheRealReason) {
    ScratchDir dir;
    // A directory with something in it where the id file belongs: nothing can be renamed over it.
    fs::create_directories(dir.path() / "install_id" / "inside");
    ThreadSafeLog log;
    const LocalDevice device(dir.path().string());
    EXPECT_TRUE(isInstallId(device.deviceUniqueIdentifier()));
    ASSERT_EQ(log.errors().size(), 1u);
    const std::string line = log.errors()[0];
    // An errno of 0 prints as Success, which is what the line would say if errno were lost before
    // the message was built. Renaming a file over a directory fails with EISDIR.
    EXPECT_EQ(line.find("(Success)"), std::string::npos) << line;
    EXPECT_NE(line.find(std::strerror(EISDIR)), std::string::npos) << line;
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"install_id"});
}

TEST(LocalDeviceTest, WithoutADataDirectoryNothingIsWritten) {
    ScratchDir dir;
    const fs::path before = fs::current_path();
    // With an empty data directory a stray write would go to a relative path, so the working
    // directory is moved where it would be noticed. It is process-wide, and is put back before any
    // check.
    fs::current_path(dir.path());
    ThreadSafeLog log;
    const std::string first = LocalDevice("").deviceUniqueIdentifier();
    const std::string second = LocalDevice("").deviceUniqueIdentifier();
    fs::current_path(before);
    EXPECT_TRUE(isInstallId(first)) << first;
    EXPECT_NE(first, second);  // an id for the run only
    EXPECT_TRUE(filesIn(dir.path()).empty());
    EXPECT_TRUE(log.errors().empty());
}

TEST(LocalDeviceTest, LanguageComesFromTheLocaleName) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // The language is the part before the first separator, in lower case: EN_us gives en,
    // sr_RS@latin gives sr. C, POSIX and an empty name carry no language and give en.
    for (const Case& c :
         {Case{"ru_RU.UTF-8", "ru"}, Case{"pt-BR", "pt"}, Case{"de", "de"}, Case{"EN_us", "en"},
          Case{"sr_RS@latin", "sr"}, Case{"C.UTF-8", "en"}, Case{"POSIX", "en"}, Case{"", "en"}}) {
        EXPECT_EQ(languageFromLocale(c.locale), c.language) << c.locale;
    }
}

TEST(LocalDeviceTest, SystemLanguagePrefersLcAllOverLang) {
    ScratchDir dir;
    const LocalDevice device(dir.path().string());
    // Cleared so that a value from the machine running the tests can't decide the result.
    ScopedEnv messages("LC_MESSAGES", nullptr);
    ScopedEnv lang("LANG", "fr_FR.UTF-8");
    {
        ScopedEnv all("LC_ALL", "ja_JP.UTF-8");
        EXPECT_EQ(device.systemLanguage(), "ja");
    }
    // The inner ScopedEnv has put back whatever the machine had, so LC_ALL is unset explicitly.
    // The same device now answers differently, so the variables are read on each call.
    ScopedEnv all("LC_ALL", nullptr);
    EXPECT_EQ(device.systemLanguage(), "fr");
}

TEST(LocalDeviceTest, TheClockCountsHundredNanosecondTicksSince1970Utc) {
    ScratchDir dir;
    const LocalDevice device(dir.path().string());
    const int64_t before = int64_t{std::time(nullptr)} * kTicksPerSecond;
    const int64_t ticks = device.utcNowTicks();
    // std::time drops the fraction of a second, so the upper bound is one second later.
    const int64_t after = (int64_t{std::time(nullptr)} + 1) * kTicksPerSecond;
    EXPECT_GE(ticks, before);
    EXPECT_LE(ticks, after);
}

}  // namespace
}  // namespace hr::test
