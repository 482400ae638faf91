// Files that are not movies, or damaged ones, opened on the page: from the
// tree they fail quietly, from the file chooser with the library's error
// box; nothing crashes or hangs and the page keeps working. Damaged movies
// that still hold frames open with the frames they hold.
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "MovieViewerFixture.h"
#include "editor/movieviewer/MovieViewerTemplate.h"
#include "imaging/ErrorCodes.h"
#include "imaging/LBase.h"

using namespace platform;
using namespace editor;
using media::test::Kind;
using media::test::MovieRecipe;

namespace {

using Bytes = std::vector<char>;

const MovieRecipe kGood{Kind::AviMjpeg, 160, 120, 25, 30, 1, 0, 0, 1};

Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Overwrites the 32-bit field `offset` bytes into the data of every chunk named tag.
void PatchAll(Bytes& bytes, const char* tag, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i + 8 + offset + 4 <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, tag, 4) == 0) std::memcpy(bytes.data() + i + 8 + offset, &value, 4);
}

struct BadFile {
    const char* name;  // in the Movie folder
    std::function<void(const std::string& path, const std::string& good)> make;
    int code;  // the load's result
};

const BadFile kBadFiles[] = {
    {"cut.avi",  // truncated inside its header
     [](const std::string& path, const std::string& good) {
         Bytes bytes = ReadAll(good);
         bytes.resize(2048);
         WriteAll(path, bytes);
     },
     imaging::kErrorMovieFormat},
    {"noise.avi",  // every picture replaced by noise
     [](const std::string& path, const std::string& good) {
         Bytes bytes = ReadAll(good);
         for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
             if (std::memcmp(bytes.data() + i, "00dc", 4) != 0) continue;
             std::uint32_t size = 0;
             std::memcpy(&size, bytes.data() + i + 4, 4);
             for (std::size_t k = i + 8; k < std::min(bytes.size(), i + 8 + size); ++k)
                 bytes[k] = static_cast<char>(k * 7919 % 251);
         }
         WriteAll(path, bytes);
     },
     imaging::kErrorMovieDamaged},
    {"zero.avi",
     [](const std::string& path, const std::string&) {
         media::test::MakeNumberedMovie(path, {Kind::AviMjpeg, 160, 120, 25, 0, 1, 0, 0, 1});
     },
     imaging::kErrorMovieDamaged},
    {"text.mpg",
     [](const std::string& path, const std::string&) {
         const std::string text = "Not a movie: a few words of text.\n";
         WriteAll(path, Bytes(text.begin(), text.end()));
     },
     imaging::kErrorMovieFormat},
    {"pipe.avi",  // cannot be read as a file: opening it must not wait for a writer
     [](const std::string& path, const std::string&) { ::mkfifo(path.c_str(), 0600); }, imaging::kErrorFileRead},
};

class MovieViewerBadInputTest : public MovieViewerFixture {};

TEST_F(MovieViewerBadInputTest, BadFilesFailQuietlyFromTheTreeAndWithTheErrorBoxFromTheChooser) {
    const std::string good = MakeMovie("good.avi", kGood);
    for (const BadFile& bad : kBadFiles) bad.make(MovieFolder() + "/" + bad.name, good);
    OpenPage();
    OpenFromTree("good.avi");

    // Each bad file from the tree (the selection moves from good.avi to it),
    // then, with good.avi open again, from the chooser.
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.name);
        const std::size_t before = m_dialogs->Calls().size();
        ClickTreeItem(std::string("/Movie/") + bad.name);
        EXPECT_FALSE(m_page->IsLoaded());
        EXPECT_EQ(m_page->Movie().GetWindow(), 0u);
        EXPECT_EQ(RangeOf(m_page->Slider()), std::make_pair(0, 0));
        EXPECT_EQ(m_dialogs->Calls().size(), before);

        OpenFromTree("good.avi");
        m_dialogs->QueueFileAnswer(MovieFolder() + "/" + bad.name, 1);
        m_dialogs->QueueMessageBoxAnswer(IDOK);
        ClickButton(IDC_MOVIES_OPEN);
        const std::vector<DialogCall> calls = m_dialogs->Calls();
        ASSERT_EQ(calls.size(), before + 2);
        EXPECT_EQ(calls.back().kind, DialogKind::MessageBox);
        EXPECT_EQ(calls.back().text, LBase::GetErrorString(bad.code));
        EXPECT_EQ(calls.back().owner, m_page->GetSafeHwnd());
        EXPECT_FALSE(m_page->IsLoaded());
        EXPECT_EQ(RangeOf(m_page->Slider()), std::make_pair(0, 0));
        // Capture and Play find nothing to work on.
        ClickButton(IDC_MOVIES_CAPTURE);
        ClickButton(IDC_MOVIES_PLAY);
        EXPECT_EQ(m_page->Strip().Count(), 0);
        EXPECT_FALSE(m_page->ShowsPauseLook());
        EXPECT_FALSE(m_dialogs->HadUnexpectedCall());
    }

    // The page still opens, plays and captures.
    ClickTreeItem("/Movie/cut.avi");
    OpenFromTree("good.avi");
    ClickButton(IDC_MOVIES_CAPTURE);
    EXPECT_EQ(m_page->Strip().Count(), 1);
}

TEST_F(MovieViewerBadInputTest, DamagedMoviesOpenWithTheFramesTheyHold) {
    // An AVI whose header claims far more frames than it holds.
    const std::string lying = MakeMovie("lying.avi", kGood);
    Bytes bytes = ReadAll(lying);
    PatchAll(bytes, "avih", 16, 100000);
    PatchAll(bytes, "strh", 32, 100000);
    WriteAll(lying, bytes);
    // An MPEG cut off in the middle of its pictures.
    const std::string whole = MakeMovie("whole.mpg", {Kind::Mpeg1Ps, 320, 240, 25, 60, 12, 2, 0, 1});
    bytes = ReadAll(whole);
    bytes.resize(bytes.size() / 2);
    WriteAll(MovieFolder() + "/half.mpg", bytes);
    OpenPage();

    OpenFromTree("lying.avi");
    EXPECT_EQ(RangeOf(m_page->Slider()), std::make_pair(0, 29));
    DragSliderToEnd();
    ClickButton(IDC_MOVIES_CAPTURE);
    ASSERT_EQ(m_page->Strip().Count(), 1);
    EXPECT_EQ(CaptureNumber(0), 29);

    OpenFromTree("half.mpg");
    const int end = m_page->EndPosition();
    EXPECT_GT(end, 0);
    EXPECT_LT(end, 59);
    SliderLineRight();
    ClickButton(IDC_MOVIES_CAPTURE);
    // The last picture is cut in the middle: it gives what decodes of it.
    DragSliderToEnd();
    ClickButton(IDC_MOVIES_CAPTURE);
    ASSERT_EQ(m_page->Strip().Count(), 3);
    EXPECT_EQ(CaptureNumber(1), 1);
    ClickButton(IDC_MOVIES_PLAY);
    EXPECT_TRUE(WaitForEnd());
}

}  // namespace
