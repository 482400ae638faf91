// Packet assembly over any cut of the byte stream.
#include <gtest/gtest.h>

#include "share/protocol/PacketAssembler.h"

namespace share {
namespace {

Bytes Stream(std::initializer_list<Bytes> packets) {
    Bytes out;
    for (const Bytes& p : packets) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Feeds the stream cut at the given points and returns every packet.
std::vector<Bytes> FeedCut(const Bytes& stream, std::vector<std::size_t> cuts, PacketAssembler::Status* last = nullptr) {
    PacketAssembler assembler;
    std::vector<Bytes> out;
    std::size_t at = 0;
    cuts.push_back(stream.size());
    for (std::size_t cut : cuts) {
        // Each read from its own buffer, gone after the Feed, as a socket's
        // reads are: views into it must have been taken before.
        const Bytes read(stream.begin() + static_cast<std::ptrdiff_t>(at),
                         stream.begin() + static_cast<std::ptrdiff_t>(cut));
        std::vector<PacketView> views;
        const auto status = assembler.Feed(read.data(), read.size(), views);
        for (const PacketView v : views) out.emplace_back(v.begin(), v.end());
        if (last) *last = status;
        at = cut;
    }
    return out;
}

TEST(PacketAssembler, AnyCutGivesTheSamePackets) {
    const Bytes a = MakePacket(PID_CONNECT, "NAME");
    const Bytes big(5000, 7);
    const Bytes b = MakePacket(PID_FILE_DATA, big.data(), big.size());
    const Bytes c = MakeControl(PID_FILE_END);
    const Bytes stream = Stream({a, b, c});
    const std::vector<std::vector<std::size_t>> cuts = {
        {}, {1}, {3}, {5}, {a.size()}, {a.size() + 2}, {a.size() + 4000}, {a.size() + b.size() - 1},
        {2, 4, 6, 100, 5000, 5010},
    };
    for (const auto& cut : cuts) {
        const auto packets = FeedCut(stream, cut);
        ASSERT_EQ(packets.size(), 3u);
        EXPECT_EQ(packets[0], a);
        EXPECT_EQ(packets[1], b);
        EXPECT_EQ(packets[2], c);
    }
}

TEST(PacketAssembler, ByteByByte) {
    const Bytes a = MakeSizedName(PID_FILE_NAME, 9, "n.jpg");
    PacketAssembler assembler;
    std::vector<PacketView> out;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(assembler.Feed(&a[i], 1, out), PacketAssembler::Status::Ok);
        EXPECT_EQ(out.size(), i + 1 == a.size() ? 1u : 0u);
    }
    EXPECT_EQ(assembler.Pending(), 0u);
}

TEST(PacketAssembler, LengthsOutsideSixTo8192CloseTheConnection) {
    // Whole in one read, and with the length field split over two.
    for (const std::vector<std::size_t>& cuts : {std::vector<std::size_t>{}, std::vector<std::size_t>{3}}) {
        for (std::int32_t length : {-1, 0, 5, 8193, 0x7FFFFFFF}) {
            Bytes p(12, 0);
            WriteInt32(p.data(), length);
            PacketAssembler::Status status;
            const auto packets = FeedCut(p, cuts, &status);
            EXPECT_EQ(status, PacketAssembler::Status::BadLength) << length << " in " << cuts.size() + 1 << " reads";
            EXPECT_TRUE(packets.empty());
        }
    }
    for (std::int32_t length : {6, 8192}) {
        Bytes p(static_cast<std::size_t>(length), 0);
        WriteInt32(p.data(), length);
        PacketAssembler::Status status;
        EXPECT_EQ(FeedCut(p, {3}, &status).size(), 1u);
        EXPECT_EQ(status, PacketAssembler::Status::Ok);
    }
}

TEST(PacketAssembler, GoodPacketsBeforeABadLengthAreStillHandedOut) {
    Bytes bad(6, 0);
    WriteInt32(bad.data(), 9000);
    PacketAssembler::Status status;
    const auto packets = FeedCut(Stream({MakeControl(PID_FILE_DATA), bad}), {}, &status);
    EXPECT_EQ(status, PacketAssembler::Status::BadLength);
    EXPECT_EQ(packets.size(), 1u);
}

TEST(PacketAssembler, ReadNoteTellsFirstAndFurtherParts) {
    const Bytes big(100, 1);
    const Bytes p = MakePacket(PID_FILE_DATA, big.data(), big.size());
    PacketAssembler assembler;
    std::vector<PacketView> out;
    PacketAssembler::ReadNote note;
    assembler.Feed(p.data(), 40, out, &note);
    EXPECT_TRUE(note.firstPart);
    EXPECT_EQ(note.length, 106);
    EXPECT_EQ(note.readSize, 40);
    assembler.Feed(p.data() + 40, 66, out, &note);
    EXPECT_FALSE(note.firstPart);
    EXPECT_EQ(note.assembled, 106);
    EXPECT_EQ(note.readSize, 66);
    EXPECT_EQ(out.size(), 1u);
}

}  // namespace
}  // namespace share
