// Cutting a byte stream into frames, and refusing streams that lie.
#include "platform/ipc/FrameReader.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform;
using namespace platform::ipc;

namespace {

std::vector<std::uint8_t> Wire(const FrameHeader& header, const std::vector<std::uint8_t>& payload = {}) {
    const auto head = EncodeHeader(header);
    std::vector<std::uint8_t> out(head.begin(), head.end());
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

FrameHeader Record(std::uint32_t size) {
    FrameHeader h;
    h.type = FrameType::Send;
    h.msg = kCopyDataMessage;
    h.payloadSize = size;
    return h;
}

}  // namespace

TEST(FrameReaderTest, KeepsEveryFieldAcrossTheWire) {
    FrameHeader sent;
    sent.type = FrameType::Send;
    sent.msg = kCopyDataMessage;
    sent.id = 0x0102030405060708ULL;
    sent.handle = (static_cast<HWND>(4242) << 32) | 17;
    sent.wParam = ~WPARAM{0};
    sent.lParam = -2;
    sent.dwData = 2030;
    sent.payloadSize = 3;
    FrameReader reader;
    const auto bytes = Wire(sent, {7, 8, 9});
    reader.Append(bytes.data(), bytes.size());

    Frame got;
    ASSERT_EQ(reader.Next(got), FrameReader::Status::Ready);
    EXPECT_EQ(got.header.type, sent.type);
    EXPECT_EQ(got.header.msg, sent.msg);
    EXPECT_EQ(got.header.id, sent.id);
    EXPECT_EQ(got.header.handle, sent.handle);
    EXPECT_EQ(got.header.wParam, sent.wParam);
    EXPECT_EQ(got.header.lParam, sent.lParam);
    EXPECT_EQ(got.header.dwData, sent.dwData);
    EXPECT_EQ(got.payload, (std::vector<std::uint8_t>{7, 8, 9}));
    EXPECT_EQ(reader.Buffered(), 0U);
}

TEST(FrameReaderTest, JoinsFramesSplitAnywhereAndSeparatesFramesSentTogether) {
    FrameHeader post;
    post.type = FrameType::Post;
    post.msg = 2031;
    auto stream = Wire(Record(4), {1, 2, 3, 4});
    const auto second = Wire(post);
    stream.insert(stream.end(), second.begin(), second.end());

    for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{60}, stream.size()}) {
        SCOPED_TRACE(chunk);
        FrameReader reader;
        std::vector<Frame> frames;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            reader.Append(stream.data() + at, std::min(chunk, stream.size() - at));
            Frame frame;
            while (reader.Next(frame) == FrameReader::Status::Ready) frames.push_back(frame);
        }
        ASSERT_EQ(frames.size(), 2U);
        EXPECT_EQ(frames[0].payload, (std::vector<std::uint8_t>{1, 2, 3, 4}));
        EXPECT_EQ(frames[1].header.type, FrameType::Post);
        EXPECT_EQ(frames[1].header.msg, 2031U);
        EXPECT_FALSE(reader.HasFrame());
    }
}

TEST(FrameReaderTest, TakesTheLargestRecordAndAnEmptyOne) {
    for (const std::uint32_t size : {0U, kMaxPayload}) {
        FrameReader reader;
        const auto bytes = Wire(Record(size), std::vector<std::uint8_t>(size, 0x5A));
        reader.Append(bytes.data(), bytes.size());
        Frame frame;
        ASSERT_EQ(reader.Next(frame), FrameReader::Status::Ready) << size;
        EXPECT_EQ(frame.payload.size(), size);
    }
}

TEST(FrameReaderTest, RefusesMalformedHeadersBeforeWaitingForTheirPayload) {
    struct Case {
        const char* name;
        std::size_t offset;  // byte to overwrite in a valid header, or SIZE_MAX for none
        std::uint8_t value;
        FrameHeader header;
    };
    FrameHeader plain;
    plain.type = FrameType::Send;
    plain.msg = 2031;
    FrameHeader post;
    post.type = FrameType::Post;
    FrameHeader find;
    find.type = FrameType::FindWindow;

    auto with = [](FrameHeader h, std::uint32_t size) {
        h.payloadSize = size;
        return h;
    };
    const Case cases[] = {
        {"bad magic", 0, 'X', plain},
        {"padding not zero", 6, 1, plain},
        {"type zero", 4, 0, plain},
        {"type past the last", 4, 7, plain},
        {"record over the bound", SIZE_MAX, 0, Record(kMaxPayload + 1)},
        {"size field all ones", SIZE_MAX, 0, Record(0xFFFFFFFFU)},
        {"payload on a plain message", SIZE_MAX, 0, with(plain, 4)},
        {"payload on a post", SIZE_MAX, 0, with(post, 1)},
        {"caption over the bound", SIZE_MAX, 0, with(find, kMaxCaption + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto head = EncodeHeader(c.header);
        if (c.offset != SIZE_MAX) head[c.offset] = c.value;
        FrameReader reader;
        reader.Append(head.data(), head.size());  // the header alone: no payload follows
        EXPECT_TRUE(reader.HasFrame());
        Frame frame;
        EXPECT_EQ(reader.Next(frame), FrameReader::Status::Bad);
        EXPECT_FALSE(reader.Error().empty());
        // Once bad, the stream stays bad whatever follows.
        const auto good = Wire(post);
        reader.Append(good.data(), good.size());
        EXPECT_EQ(reader.Next(frame), FrameReader::Status::Bad);
        EXPECT_FALSE(reader.HasFrame());
    }
}

TEST(FrameReaderTest, WaitsForTheRestOfAFrame) {
    const auto bytes = Wire(Record(10), std::vector<std::uint8_t>(10, 1));
    FrameReader reader;
    reader.Append(bytes.data(), bytes.size() - 1);
    Frame frame;
    EXPECT_FALSE(reader.HasFrame());
    EXPECT_EQ(reader.Next(frame), FrameReader::Status::NeedMore);
    reader.Append(bytes.data() + bytes.size() - 1, 1);
    EXPECT_EQ(reader.Next(frame), FrameReader::Status::Ready);
}
