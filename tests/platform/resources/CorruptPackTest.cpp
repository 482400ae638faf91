// Damaged and hostile pack files: they are refused, never trusted.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <cctype>
#include <functional>
#include <ostream>

#include "PackBytes.h"
#include "TempEnvironment.h"
#include "platform/resources/PackFormat.h"
#include "platform/resources/ResourcePack.h"

namespace {

using kivo::test::GetU32;
using kivo::test::PutU32;
using platform::ResourcePack;

// Offsets inside the small pack (see PackFormat.h): entry i starts at 16 + 24 i.
constexpr std::size_t kCount = 8;
constexpr std::size_t Field(std::size_t entry, std::size_t offset) { return 16 + 24 * entry + offset; }
constexpr std::size_t kId = 0, kKind = 4, kWidth = 8, kHeight = 12, kOffset = 16, kLength = 20;

std::string PngBytes(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return png.toStdString();
}

// Replaces entry 0's payload with other bytes, appended at the end of the file.
void ReplacePayload(std::string& bytes, const std::string& payload) {
    PutU32(bytes, Field(0, kOffset), static_cast<std::uint32_t>(bytes.size()));
    PutU32(bytes, Field(0, kLength), static_cast<std::uint32_t>(payload.size()));
    bytes += payload;
}

enum class Refused { AtOpen, AtLoad };

struct Damage {
    const char* what;
    std::function<void(std::string&)> apply;
    Refused refused;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const Damage& damage, std::ostream* os) { *os << damage.what; }

class CorruptPackTest : public ::testing::TestWithParam<Damage> {
protected:
    kivo::test::TempEnvironment env;
};

TEST_P(CorruptPackTest, IsRefusedWithoutCrashing) {
    std::string bytes = kivo::test::SmallPackBytes();
    ASSERT_GT(bytes.size(), 64u);
    GetParam().apply(bytes);
    const std::string path = env.Root() + "/damaged.kvpack";
    env.WriteFile(path, bytes);

    const auto pack = ResourcePack::Open(path);
    if (GetParam().refused == Refused::AtOpen) {
        EXPECT_EQ(pack, nullptr);
        return;
    }
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->LoadBitmap(10), nullptr);
    EXPECT_NE(pack->LoadBitmap(20), nullptr);  // the sound entry still loads
}

const Damage kDamages[] = {
    {"empty file", [](std::string& b) { b.clear(); }, Refused::AtOpen},
    {"shorter than the header", [](std::string& b) { b.resize(15); }, Refused::AtOpen},
    {"cut inside the entry table", [](std::string& b) { b.resize(Field(1, 10)); }, Refused::AtOpen},
    {"cut inside the last payload", [](std::string& b) { b.resize(b.size() - 1); }, Refused::AtOpen},
    {"bad magic", [](std::string& b) { b[0] = 'X'; }, Refused::AtOpen},
    {"unknown version", [](std::string& b) { b[4] = 2; }, Refused::AtOpen},
    {"more entries than the table holds", [](std::string& b) { PutU32(b, kCount, 3); }, Refused::AtOpen},
    {"absurd entry count", [](std::string& b) { PutU32(b, kCount, 0xFFFFFFFFu); }, Refused::AtOpen},
    {"count just above the limit", [](std::string& b) { PutU32(b, kCount, platform::pack::kMaxEntries + 1); },
     Refused::AtOpen},
    {"payload starts past the end", [](std::string& b) { PutU32(b, Field(0, kOffset), static_cast<std::uint32_t>(b.size())); },
     Refused::AtOpen},
    {"payload runs past the end",
     [](std::string& b) { PutU32(b, Field(0, kLength), GetU32(b, Field(0, kLength)) + static_cast<std::uint32_t>(b.size())); },
     Refused::AtOpen},
    {"offset and length wrap around",
     [](std::string& b) {
         PutU32(b, Field(0, kOffset), 0xFFFFFFF0u);
         PutU32(b, Field(0, kLength), 0x20u);
     },
     Refused::AtOpen},
    {"payload inside the entry table", [](std::string& b) { PutU32(b, Field(0, kOffset), 8); }, Refused::AtOpen},
    {"empty payload", [](std::string& b) { PutU32(b, Field(0, kLength), 0); }, Refused::AtOpen},
    {"zero width", [](std::string& b) { PutU32(b, Field(0, kWidth), 0); }, Refused::AtOpen},
    {"absurd height", [](std::string& b) { PutU32(b, Field(0, kHeight), 0x7FFFFFFFu); }, Refused::AtOpen},
    {"negative-looking width", [](std::string& b) { PutU32(b, Field(0, kWidth), 0xFFFFFFFFu); }, Refused::AtOpen},
    {"unknown kind", [](std::string& b) { PutU32(b, Field(0, kKind), 7); }, Refused::AtOpen},
    {"icon of a bitmap's size", [](std::string& b) { PutU32(b, Field(0, kKind), 1); }, Refused::AtOpen},
    {"ids out of order", [](std::string& b) { PutU32(b, Field(0, kId), 30); }, Refused::AtOpen},
    {"id twice", [](std::string& b) { PutU32(b, Field(0, kId), 20); }, Refused::AtOpen},
    {"payload is not a picture", [](std::string& b) { ReplacePayload(b, std::string(64, 'z')); }, Refused::AtLoad},
    {"payload is a truncated picture",
     [](std::string& b) { ReplacePayload(b, PngBytes(kivo::test::PatternImage(5, 4)).substr(0, 40)); },
     Refused::AtLoad},
    {"picture of another size than stated",
     [](std::string& b) { ReplacePayload(b, PngBytes(kivo::test::PatternImage(6, 4))); }, Refused::AtLoad},
    {"picture declaring a huge size",
     [](std::string& b) {
         std::string png = PngBytes(kivo::test::PatternImage(5, 4));
         // The PNG header chunk holds width and height, big-endian, at 16 and 20.
         for (std::size_t i : {16u, 20u}) png.replace(i, 4, std::string("\x00\x00\xFF\xFF", 4));
         ReplacePayload(b, png);
     },
     Refused::AtLoad},
    {"the same picture in another format",
     [](std::string& b) {
         QByteArray bmp;
         QBuffer buffer(&bmp);
         buffer.open(QIODevice::WriteOnly);
         kivo::test::PatternImage(5, 4).save(&buffer, "bmp");
         ReplacePayload(b, bmp.toStdString());
     },
     Refused::AtLoad},
};

INSTANTIATE_TEST_SUITE_P(Damages, CorruptPackTest, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& param) {
                             std::string name;
                             for (const char* p = param.param.what; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

// Every byte of the header and the entry table set to values that often
// break parsers: whatever opens must load as nothing or as a bitmap of the
// size it states.
TEST(CorruptPackSweep, EveryHeaderByteChangedNeverCrashes) {
    kivo::test::TempEnvironment env;
    const std::string original = kivo::test::SmallPackBytes();
    const std::string path = env.Root() + "/sweep.kvpack";
    int opened = 0;
    for (std::size_t at = 0; at < Field(2, 0); ++at) {
        for (const int value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
            std::string bytes = original;
            if (static_cast<unsigned char>(bytes[at]) == value) continue;
            bytes[at] = static_cast<char>(value);
            env.WriteFile(path, bytes);
            const auto pack = ResourcePack::Open(path);
            if (!pack) continue;
            ++opened;
            for (const int id : pack->Ids()) {
                const platform::BitmapPtr bitmap = pack->LoadBitmap(id);
                if (!bitmap) continue;
                EXPECT_EQ((platform::SIZE{bitmap->Width(), bitmap->Height()}), pack->BitmapSize(id))
                    << "byte " << at << " set to " << value;
            }
        }
    }
    // Reserved bytes and payload changes that keep the table consistent do open.
    EXPECT_GT(opened, 0);
}

}  // namespace
