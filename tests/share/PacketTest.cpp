// The exact bytes of every command's packets.
#include <gtest/gtest.h>

#include "share/protocol/Packet.h"

namespace share {
namespace {

struct PacketCase {
    const char* what;
    Bytes packet;
    Bytes expected;
};

Bytes B(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

TEST(Packet, EveryCommandHasItsExactBytes) {
    const PacketCase cases[] = {
        {"connect with a name", MakePacket(PID_CONNECT, "HOST5"), B({11, 0, 0, 0, 0, '0', 'H', 'O', 'S', 'T', '5'})},
        {"refuse", MakeControl(PID_REFUSE), B({7, 0, 0, 0, 0, '6', 0})},
        {"name list", MakeControl(PID_NAME_LIST), B({7, 0, 0, 0, 0, '1', 0})},
        {"file name from a server", MakeSizedName(PID_FILE_NAME, 1200, "a.jpg"),
         B({15, 0, 0, 0, 0, '7', 0xB0, 0x04, 0, 0, 'a', '.', 'j', 'p', 'g'})},
        {"next name", MakeControl(PID_FILE_NAME), B({7, 0, 0, 0, 0, '7', 0})},
        {"address book offer", MakeControl(PID_IP_LIST), B({7, 0, 0, 0, 0, '5', 0})},
        {"address poll", MakePacket(PID_IP_LIST, "1.2.3.4"), B({13, 0, 0, 0, 0, '5', '1', '.', '2', '.', '3', '.', '4'})},
        {"next entry", MakeControl(PID_IP_ENTRY), B({7, 0, 0, 0, 0, '8', 0})},
        {"file request", MakePacket(PID_FILE_REQUEST, "b.bmp"), B({11, 0, 0, 0, 0, 'A', 'b', '.', 'b', 'm', 'p'})},
        {"download header", MakeSizedName(PID_FILE_REQUEST, 0x01020304, "x"),
         B({11, 0, 0, 0, 0, 'A', 4, 3, 2, 1, 'x'})},
        {"next chunk", MakeControl(PID_FILE_DATA), B({7, 0, 0, 0, 0, '2', 0})},
        {"chunk", MakePacket(PID_FILE_DATA, "\x01\x02\x03"), B({9, 0, 0, 0, 0, '2', 1, 2, 3})},
        {"end", MakeControl(PID_FILE_END), B({7, 0, 0, 0, 0, '3', 0})},
    };
    for (const auto& c : cases) EXPECT_EQ(c.packet, c.expected) << c.what;
}

TEST(Packet, AddressEntryFieldsArePaddedOrCut) {
    const Bytes entry = MakeIpEntry("10.0.0.1", "a-name-longer-than-15");
    ASSERT_EQ(entry.size(), 36u);
    EXPECT_EQ(ReadInt32(entry.data()), 36);
    EXPECT_EQ(entry[5], '8');
    EXPECT_EQ(FieldText(entry.data() + 6, 15), "10.0.0.1");
    EXPECT_EQ(entry[6 + 8], 0);
    EXPECT_EQ(std::string(entry.begin() + 21, entry.end()), "a-name-longer-t");
}

TEST(Packet, FullChunkFillsTheLargestPacket) {
    const Bytes data(kMaxChunk, 0x5A);
    const Bytes packet = MakePacket(PID_FILE_DATA, data.data(), data.size());
    EXPECT_EQ(packet.size(), 8192u);
    EXPECT_EQ(ReadInt32(packet.data()), 8192);
}

TEST(Packet, CommandIsHighByteTimes256PlusLowByte) {
    Bytes p = MakeControl(PID_CONNECT);
    EXPECT_EQ(PacketCommand(p), 48);
    p[4] = 1;
    EXPECT_EQ(PacketCommand(p), 256 + 48);
}

TEST(Packet, NegativeSizesRoundTrip) {
    std::uint8_t b[4];
    WriteInt32(b, -2);
    EXPECT_EQ(ReadInt32(b), -2);
    EXPECT_EQ(b[0], 0xFE);
    EXPECT_EQ(b[3], 0xFF);
}

TEST(Packet, PlainFileNames) {
    const std::pair<std::string_view, bool> cases[] = {
        {"a.jpg", true}, {"a..b.jpg", true}, {"사진.jpg", true}, {"", false}, {".", false}, {"..", false},
        {"../x.jpg", false}, {"sub/x.jpg", false}, {"/etc/passwd", false}, {"..\\x", false},
        {std::string_view("a\0b", 3), false}, {"a\nb.jpg", false}, {"\x1b[31mred.jpg", false},
        {"a\tb.jpg", false}, {"a\x7f.jpg", false}, {"a\x1f.jpg", false}, {"a b~!.jpg", true},
    };
    for (const auto& [name, plain] : cases) EXPECT_EQ(IsPlainFileName(name), plain) << name;
}

}  // namespace
}  // namespace share
