#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "backends/local/LocalDevice.h"
#include "platform/services/KeyValueStoreContract.h"
#include "services/ServiceTestSupport.h"

namespace hr::test {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv {
public:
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
    const char* name_;
    std::optional<std::string> old_;
};

TEST(LocalDeviceTest, TheInstallIdIsMadeOnceAndReusedByLaterRuns) {
    ScratchDir dir;
    const std::string first = LocalDevice(dir.path().string()).deviceUniqueIdentifier();
    EXPECT_TRUE(isInstallId(first)) << first;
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
    for (const char* garbage : {"", "not-an-id\n", "3f2a9c4e-0000-4000-8000-00000000beef-and-more\n"}) {
        SCOPED_TRACE(garbage);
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

TEST(LocalDeviceTest, LanguageComesFromTheLocaleName) {
    struct Case {
        const char* locale;
        const char* language;
    };
    for (const Case& c :
         {Case{"ru_RU.UTF-8", "ru"}, Case{"pt-BR", "pt"}, Case{"de", "de"}, Case{"EN_us", "en"},
          Case{"sr_RS@latin", "sr"}, Case{"C.UTF-8", "en"}, Case{"POSIX", "en"}, Case{"", "en"}}) {
        EXPECT_EQ(languageFromLocale(c.locale), c.language) << c.locale;
    }
}

TEST(LocalDeviceTest, SystemLanguagePrefersLcAllOverLang) {
    ScratchDir dir;
    const LocalDevice device(dir.path().string());
    ScopedEnv messages("LC_MESSAGES", nullptr);
    ScopedEnv lang("LANG", "fr_FR.UTF-8");
    {
        ScopedEnv all("LC_ALL", "ja_JP.UTF-8");
        EXPECT_EQ(device.systemLanguage(), "ja");
    }
    ScopedEnv all("LC_ALL", nullptr);
    EXPECT_EQ(device.systemLanguage(), "fr");
}

TEST(LocalDeviceTest, TheClockCountsHundredNanosecondTicksSince1970Utc) {
    ScratchDir dir;
    const LocalDevice device(dir.path().string());
    const int64_t before = int64_t{std::time(nullptr)} * kTicksPerSecond;
    const int64_t ticks = device.utcNowTicks();
    const int64_t after = (int64_t{std::time(nullptr)} + 1) * kTicksPerSecond;
    EXPECT_GE(ticks, before);
    EXPECT_LE(ticks, after);
}

}  // namespace
}  // namespace hr::test
