// The game binary end to end: a screenshot run under a virtual X display, and the one-line exit
// when there is no display at all.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace hr::test {
namespace {

namespace fs = std::filesystem;

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    return false;
}

class SdlAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        binary_ = fs::path(HERDRUSH_BINARY_DIR) / "herdrush";
        ASSERT_TRUE(fs::exists(binary_)) << binary_;
        dir_ = fs::temp_directory_path() / ("herdrush_sdl_test_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Runs a shell command line; returns its exit status.
    int run(const std::string& command) {
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string read(const fs::path& p) {
        std::ifstream in(p);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path binary_, dir_;
};

TEST_F(SdlAppTest, ScreenshotUnderXvfbIsAFullPictureOfManyColours) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    fs::path png = dir_ / "shot.png", err = dir_ / "stderr.txt";
    // The system's GL driver and D-Bus keep a few allocations until exit; in a sanitizer build the
    // leak check would fail the run for them. Our own code's leaks show in the in-process tests.
    std::string cmd =
        "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 xvfb-run -a -s \"-screen 0 "
        "540x960x24\" " +
        binary_.string() + " --screenshot " + png.string() + " --frames 20 --seed 3 --data-dir " +
        (dir_ / "data").string() + " > /dev/null 2> " + err.string();
    ASSERT_EQ(run(cmd), 0) << read(err);
    ASSERT_TRUE(fs::exists(png)) << read(err);

    int w = 0, h = 0, n = 0;
    unsigned char* img = stbi_load(png.c_str(), &w, &h, &n, 3);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    std::map<uint32_t, size_t> colours;
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i)
        ++colours[uint32_t(img[i * 3]) << 16 | uint32_t(img[i * 3 + 1]) << 8 | img[i * 3 + 2]];
    stbi_image_free(img);
    size_t most = 0;
    for (auto& [c, count] : colours) most = std::max(most, count);
    EXPECT_GT(colours.size(), 50u) << "a blank or flat frame";
    EXPECT_LT(most, size_t(w) * size_t(h) * 9 / 10) << "one colour fills nearly the whole frame";
}

TEST_F(SdlAppTest, WithoutADisplayItSaysSoOnOneLineAndExitsWithThree) {
    fs::path err = dir_ / "stderr.txt";
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + binary_.string() + " --data-dir " +
                      (dir_ / "data").string() + " > /dev/null 2> " + err.string();
    EXPECT_EQ(run(cmd), 3);
    std::string text = read(err);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("display"), std::string::npos) << text;
}

}  // namespace
}  // namespace hr::test
