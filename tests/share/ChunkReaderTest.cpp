// A picture read straight into its packets: what a chunk-by-chunk read of
// the file would send, across the reader's block boundaries, and what
// happens when the file changes under a transfer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "share/protocol/ChunkReader.h"
#include "tests/support/TempEnvironment.h"

namespace share {
namespace {

constexpr std::size_t kBlock = ChunkReader::kBlockPackets * kMaxChunk;  // payload bytes of one read

std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 8186) & 0xFF);
    return bytes;
}

class ChunkReaderTest : public ::testing::Test {
protected:
    kivo::test::TempEnvironment env;
    std::string path = env.Root() + "/picture.jpg";

    ChunkReader::File Open() { return {std::fopen(path.c_str(), "rb"), &std::fclose}; }

    // Payloads of every packet until the end, with each header checked.
    static std::vector<std::string> Drain(ChunkReader& reader) {
        std::vector<std::string> payloads;
        for (PacketView packet = reader.Next(); !packet.empty(); packet = reader.Next()) {
            EXPECT_EQ(PacketCommand(packet), PID_FILE_DATA);
            EXPECT_EQ(ReadInt32(packet.data()), static_cast<std::int32_t>(packet.size()));
            payloads.emplace_back(PacketPayload(packet));
            reader.ReadAhead();
        }
        return payloads;
    }
};

TEST_F(ChunkReaderTest, PacketsAreFullButTheLastAcrossBlocks) {
    const std::size_t sizes[] = {0, 1, kMaxChunk, kMaxChunk + 1, kBlock - 1, kBlock, kBlock + 1, 2 * kBlock + 5000};
    for (const std::size_t size : sizes) {
        const std::string content = Pattern(size);
        env.WriteFile(path, content);
        ChunkReader reader;
        reader.Start(Open(), static_cast<std::int64_t>(size));
        const std::vector<std::string> payloads = Drain(reader);
        ASSERT_EQ(payloads.size(), (size + kMaxChunk - 1) / kMaxChunk) << size;
        std::string joined;
        for (std::size_t i = 0; i < payloads.size(); ++i) {
            if (i + 1 < payloads.size()) {
                EXPECT_EQ(payloads[i].size(), std::size_t{kMaxChunk}) << size << " #" << i;
            }
            joined += payloads[i];
        }
        EXPECT_TRUE(joined == content) << size;
        EXPECT_TRUE(reader.Next().empty()) << size;  // and it stays at the end
    }
}

TEST_F(ChunkReaderTest, AFileThatChangesUnderTheTransferEndsItWithoutPassingItsStartSize) {
    struct Case {
        const char* name;
        std::size_t size;   // when the transfer starts
        std::size_t after;  // once the first block has been read
        std::size_t sent;   // bytes that go out
    };
    const Case cases[] = {
        {"grows", kBlock + 100, 3 * kBlock, kBlock + 100},
        {"shrinks into the second block", 2 * kBlock, kBlock + 10, kBlock + 10},
        {"shrinks inside the first block", 2 * kBlock, 10, kBlock},  // the first block was read already
    };
    for (const Case& c : cases) {
        env.WriteFile(path, Pattern(c.size));
        ChunkReader reader;
        reader.Start(Open(), static_cast<std::int64_t>(c.size));
        const PacketView first = reader.Next();
        ASSERT_EQ(first.size(), std::size_t{kMaxPacket}) << c.name;
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(c.after)), 0) << c.name;
        std::size_t sent = kMaxChunk;
        for (PacketView packet = reader.Next(); !packet.empty(); packet = reader.Next()) sent += packet.size() - kHeaderSize;
        EXPECT_EQ(sent, c.sent) << c.name;
    }
}

TEST_F(ChunkReaderTest, StopEndsTheTransfer) {
    env.WriteFile(path, Pattern(3 * kMaxChunk));
    ChunkReader reader;
    reader.Start(Open(), 3 * kMaxChunk);
    EXPECT_TRUE(reader.Active());
    EXPECT_FALSE(reader.Next().empty());
    reader.Stop();
    EXPECT_FALSE(reader.Active());
    EXPECT_TRUE(reader.Next().empty());
}

}  // namespace
}  // namespace share
