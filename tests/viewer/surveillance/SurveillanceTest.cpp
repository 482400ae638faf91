#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "FontGlyphs.h"
#include "TempEnvironment.h"
#include "platform/dialogs/ScopedDialogProvider.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "toolkit/InstallFolders.h"
#include "viewer/surveillance/CctvFiles.h"
#include "viewer/surveillance/Surveillance.h"

namespace fs = std::filesystem;

namespace {

// An install root of the test's own with Data and Cctv folders.
class SurveillanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = m_env.Root() + "/kivo";
        fs::create_directories(m_root + "/Data");
        fs::create_directories(m_root + "/Cctv");
        ResetInstallRootCacheForTesting();
        ASSERT_TRUE(RecordInstallRoot(m_root));
        ASSERT_EQ(GetInstallRoot(), m_root);
    }
    void TearDown() override { ResetInstallRootCacheForTesting(); }

    std::string Cctv() const { return m_root + "/Cctv"; }
    std::set<std::string> CctvEntries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(Cctv())) names.insert(entry.path().filename().string());
        return names;
    }
    void InstallGeneratedFont() const {
        const auto bytes = fontgen::MakeFontFile();
        m_env.WriteFile(m_root + "/Data/font.dat", std::string(bytes.begin(), bytes.end()));
    }

    kivo::test::TempEnvironment m_env;
    std::string m_root;
};

// A bottom-up frame of width x height x 3 bytes all set to value.
std::vector<unsigned char> Frame(int width, int height, unsigned char value) {
    return std::vector<unsigned char>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, value);
}

TEST(CctvFilesTest, NamesHaveAtLeastThreeDigits) {
    struct Case { int number; const char* name; };
    for (const Case c : {Case{0, "/c/cctv000.jpg"}, Case{7, "/c/cctv007.jpg"}, Case{42, "/c/cctv042.jpg"},
                         Case{999, "/c/cctv999.jpg"}, Case{1000, "/c/cctv1000.jpg"}, Case{123456, "/c/cctv123456.jpg"}}) {
        EXPECT_EQ(CctvFileName("/c", c.number), c.name);
    }
}

TEST_F(SurveillanceTest, BeginEmptiesTheCctvFolderButKeepsSubfolders) {
    m_env.WriteFile(Cctv() + "/cctv000.jpg", "x");
    m_env.WriteFile(Cctv() + "/notes.txt", "x");
    m_env.WriteFile(Cctv() + "/.hidden", "x");
    fs::create_directories(Cctv() + "/kept/inner");
    m_env.WriteFile(Cctv() + "/kept/cctv001.jpg", "x");
    m_env.WriteFile(m_root + "/outside.jpg", "x");
    fs::create_directory_symlink(m_root + "/Data", Cctv() + "/link-to-data");
    m_env.WriteFile(m_root + "/Data/font.dat", "x");

    CSurveillance surveillance(nullptr);
    surveillance.Begin();
    EXPECT_EQ(CctvEntries(), std::set<std::string>{"kept"});
    EXPECT_TRUE(fs::exists(Cctv() + "/kept/cctv001.jpg"));  // subfolders are not entered
    EXPECT_TRUE(fs::exists(Cctv() + "/kept/inner"));
    EXPECT_TRUE(fs::exists(m_root + "/outside.jpg"));
    EXPECT_TRUE(fs::exists(m_root + "/Data/font.dat"));  // the link went, not what it named
    EXPECT_EQ(surveillance.Counter(), 0);
}

TEST_F(SurveillanceTest, BeginWithoutACctvFolderDoesNothing) {
    fs::remove_all(Cctv());
    CSurveillance surveillance(nullptr);
    surveillance.Begin();
    EXPECT_FALSE(fs::exists(Cctv()));
}

// Without a font the stamp draws nothing, so the averages are exactly the
// frames' differences.
TEST_F(SurveillanceTest, OnlyAnAverageAboveTheSensitivityIsStored) {
    struct Case { int sensitivity; unsigned char next; bool stored; };
    const Case cases[] = {
        {10, 100, false},  // equal frames: average 0
        {10, 110, false},  // average equal to the sensitivity
        {10, 111, true},
        {10, 89, true},    // the other way
        {0, 101, true},
        {0, 100, false},
        {200, 0, false},   // a sensitivity the bar cannot give, typed into the edit
        {-1, 100, true},   // even equal frames are above a negative sensitivity
    };
    for (const Case& c : cases) {
        CSurveillance surveillance(nullptr);
        surveillance.Begin();
        surveillance.SetSensitivity(c.sensitivity);
        std::vector<unsigned char> first = Frame(64, 48, 100);
        EXPECT_EQ(surveillance.OnFrame(first.data(), 64, 48), nullptr);  // the first frame is only the reference
        std::vector<unsigned char> next = Frame(64, 48, c.next);
        const std::unique_ptr<LBitmapBase> stored = surveillance.OnFrame(next.data(), 64, 48);
        EXPECT_EQ(stored != nullptr, c.stored) << c.sensitivity << " " << int(c.next);
        EXPECT_EQ(surveillance.Counter(), c.stored ? 1 : 0);
        EXPECT_EQ(fs::exists(Cctv() + "/cctv000.jpg"), c.stored);
    }
}

TEST_F(SurveillanceTest, NumberingStartsAgainAtZeroWhenTheModeIsTurnedOn) {
    CSurveillance surveillance(nullptr);
    surveillance.Begin();
    for (int k = 0; k < 4; ++k) {
        std::vector<unsigned char> frame = Frame(32, 24, k % 2 ? 0 : 255);
        surveillance.OnFrame(frame.data(), 32, 24);
    }
    EXPECT_EQ(CctvEntries(), (std::set<std::string>{"cctv000.jpg", "cctv001.jpg", "cctv002.jpg"}));
    // The reference stays when the mode ends; turning it on again only
    // resets the numbers and the folder.
    surveillance.Begin();
    EXPECT_TRUE(CctvEntries().empty());
    std::vector<unsigned char> frame = Frame(32, 24, 255);
    EXPECT_NE(surveillance.OnFrame(frame.data(), 32, 24), nullptr);
    EXPECT_EQ(CctvEntries(), std::set<std::string>{"cctv000.jpg"});
}

TEST_F(SurveillanceTest, DroppedReferenceAndNullFramesStoreNothing) {
    CSurveillance surveillance(nullptr);
    std::vector<unsigned char> dark = Frame(32, 24, 0);
    std::vector<unsigned char> light = Frame(32, 24, 255);
    surveillance.OnFrame(dark.data(), 32, 24);
    surveillance.DropReference();
    EXPECT_EQ(surveillance.Reference(), nullptr);
    EXPECT_EQ(surveillance.OnFrame(light.data(), 32, 24), nullptr);  // after Clear: only the reference
    EXPECT_NE(surveillance.Reference(), nullptr);
    struct Case { unsigned char* frame; int width; int height; };
    for (const Case c : {Case{nullptr, 32, 24}, Case{dark.data(), 0, 24}, Case{dark.data(), 32, 0},
                         Case{dark.data(), -32, 24}}) {
        EXPECT_EQ(surveillance.OnFrame(c.frame, c.width, c.height), nullptr);
        EXPECT_EQ(surveillance.Reference()->GetWidth(), 32);  // the reference is kept
    }
    EXPECT_EQ(surveillance.Counter(), 0);
}

// A surveillance run fed chosen frames: the generated font is loaded, so
// every frame carries the stamp; the frames differ by far more than the
// stamp can add.
TEST_F(SurveillanceTest, ChosenFramesStoreExactlyTheExpectedFiles) {
    InstallGeneratedFont();
    platform::ScopedDialogProvider dialogs(std::make_unique<platform::ScriptedDialogs>());
    CSurveillance surveillance(nullptr);
    surveillance.LoadFont();
    m_env.WriteFile(Cctv() + "/old.jpg", "x");
    surveillance.Begin();

    struct Step { int width; int height; unsigned char value; bool stored; };
    const Step steps[] = {
        {640, 480, 40, false},   // the first frame: the reference
        {640, 480, 40, false},   // the same scene
        {640, 480, 200, true},   // light on: cctv000
        {640, 480, 200, false},
        {640, 480, 205, false},  // a small change under the sensitivity
        {640, 480, 60, true},    // cctv001
        {320, 240, 250, false},  // another size: the new reference, nothing read past either picture
        {320, 240, 10, true},    // cctv002
        {161, 7, 10, false},     // an odd width and fewer rows than the stamp: the new reference
        {161, 7, 230, true},     // cctv003
    };
    std::vector<std::string> expectedFiles;
    for (const Step& s : steps) {
        std::vector<unsigned char> frame = Frame(s.width, s.height, s.value);
        const std::unique_ptr<LBitmapBase> stored = surveillance.OnFrame(frame.data(), s.width, s.height);
        ASSERT_EQ(stored != nullptr, s.stored) << s.width << "x" << s.height << " " << int(s.value);
        // The stamp went into the caller's frame.
        EXPECT_TRUE(std::any_of(frame.begin(), frame.end(), [&](unsigned char v) { return v != s.value; }));
        if (!stored) continue;
        expectedFiles.push_back(CctvFileName(Cctv(), static_cast<int>(expectedFiles.size())));
        EXPECT_EQ(stored->GetWidth(), s.width);
        EXPECT_EQ(stored->GetHeight(), s.height);
        LBitmapBase saved;
        ASSERT_EQ(saved.Load(expectedFiles.back(), 24), imaging::kSuccess) << expectedFiles.back();
        EXPECT_EQ(saved.GetWidth(), s.width);
        EXPECT_EQ(saved.GetHeight(), s.height);
        // Top-left stays the scene, the bottom-right corner has the stamp's light and dark pixels.
        EXPECT_EQ(stored->GetPixels().Row(0)[0], s.value);
        const std::uint8_t* bottom = stored->GetPixels().Row(s.height - 1);
        const int stampLeft = std::max(0, s.width - 121);
        int light = 0, dark = 0;
        for (int x = stampLeft; x < s.width; ++x) {
            light += bottom[3 * x] == fontgen::kStroke;
            dark += bottom[3 * x] == fontgen::kOutline;
        }
        EXPECT_EQ(light, 0);  // the glyphs' bottom row is outline only
        EXPECT_GT(dark, 0);
    }
    std::set<std::string> expectedNames;
    for (const std::string& path : expectedFiles) expectedNames.insert(fs::path(path).filename().string());
    EXPECT_EQ(CctvEntries(), expectedNames);
    EXPECT_EQ(surveillance.Counter(), 4);
}

TEST_F(SurveillanceTest, LoadFontTellsOfAMissingFileOnce) {
    struct Case { bool present; std::size_t boxes; };
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        fs::remove(m_root + "/Data/font.dat");
        if (c.present) InstallGeneratedFont();
        auto script = std::make_unique<platform::ScriptedDialogs>();
        platform::ScriptedDialogs& dialogs = *script;
        if (!c.present) dialogs.QueueMessageBoxAnswer(platform::IDOK);
        platform::ScopedDialogProvider installed(std::move(script));

        CSurveillance surveillance(nullptr);
        surveillance.LoadFont();
        const std::vector<platform::DialogCall> calls = dialogs.Calls();
        ASSERT_EQ(calls.size(), c.boxes);
        EXPECT_FALSE(dialogs.HadUnexpectedCall());
        if (!c.present) {
            EXPECT_EQ(calls[0].text, "Cannot Read font.dat");
            EXPECT_EQ(calls[0].type, platform::MB_OK);
        }
        // Surveillance goes on either way; without the font the frame keeps its pixels.
        std::vector<unsigned char> frame = Frame(200, 20, 100);
        surveillance.OnFrame(frame.data(), 200, 20);
        const bool untouched = std::all_of(frame.begin(), frame.end(), [](unsigned char v) { return v == 100; });
        EXPECT_EQ(untouched, !c.present);
    }
}

}  // namespace
