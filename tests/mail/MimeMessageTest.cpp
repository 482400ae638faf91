// Messages as a mail program reads them back: encoded subjects and names,
// the text, attachments byte for byte, and typed text that tries to add
// header lines.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "MailReader.h"
#include "TempEnvironment.h"
#include "mail/MimeMessage.h"

using kivo::test::ReadMailText;
using mail::AttachResult;
using mail::MimeMessage;

namespace {

// Every byte value, in an order that is not a pattern base64 could hide.
std::string AllBytes(std::size_t size) {
    // A fixed start value makes the bytes repeat from call to call, so the attachment test can
    // write a file from one call and compare it with a second call of the same size. A shorter
    // result is the beginning of a longer one.
    std::string bytes(size, '\0');
    unsigned state = 12345;
    for (char& b : bytes) {
        // The unsigned product wraps at 32 bits, which is defined. Bits 16 to 23 are taken because
        // the low bits of such a generator repeat after a few steps; the first byte comes out as
        // 0xDC.
        state = state * 1103515245u + 12345u;
        b = static_cast<char>(state >> 16);
    }
    return bytes;
}

// The header lines of a message (up to the first empty line), as written.
std::vector<std::string> HeaderLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        // Two line feeds in a row end the headers; a last line without a line feed is dropped. "A:
        // 1\nB: 2\n\nbody" gives two lines. Folded lines are not joined here, since the length
        // check needs them as written.
        if (end == std::string::npos || end == start) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

TEST(MimeMessageTest, SubjectsDecodeBackAndEveryHeaderLineStaysShort) {
    // The fifth subject holds text that already looks like an encoded word and has to come back
    // literally, so it cannot be passed through as it is. The 120 letters are plain ASCII but too
    // long for one line of 76.
    const std::string cases[] = {
        "",
        "Hello",
        "안녕하세요",
        "감시 카메라 사진 3장과 동영상 하나를 보냅니다. 확인해 주세요! 고맙습니다.",
        "Mixed 한글 and ASCII =?UTF-8?B?not-a-word?= text",
        std::string(120, 'a'),
    };
    for (const std::string& subject : cases) {
        MimeMessage message;
        ASSERT_TRUE(message.AddRecipients("kim@example.com"));
        message.SetSubject(subject);
        const std::string text = message.Build();
        EXPECT_EQ(ReadMailText(text).top.Header("Subject"), subject) << text;
        // The limit is measured on the raw text, because the reader unfolds headers and would hide
        // a long line. It covers the other header lines of the message too, not just the subject.
        for (const std::string& line : HeaderLines(text)) EXPECT_LE(line.size(), 76u) << line;
    }
}

TEST(MimeMessageTest, RecipientsWithKoreanAndQuotedNamesReadBack) {
    MimeMessage message;
    // Both ";" and "," separate recipients on input, while the comma inside the quoted name does
    // not. The header joins them with ", " and keeps the quotes and backslashes that the third
    // name needs.
    ASSERT_TRUE(message.AddRecipients("김철수 <kim@example.com>; lee@example.org, \"Park, \\\"J\\\"\" <park@example.net>"));
    ASSERT_EQ(message.Recipients().size(), 3u);
    const std::string to = ReadMailText(message.Build()).top.Header("To");
    EXPECT_EQ(to, "김철수 <kim@example.com>, lee@example.org, \"Park, \\\"J\\\"\" <park@example.net>");
}

TEST(MimeMessageTest, TextWithoutAttachmentIsOneUtf8Part) {
    MimeMessage message;
    message.SetBody("첫 줄\n둘째 줄.\n.\n");
    const kivo::test::ReadMail mail = ReadMailText(message.Build());
    ASSERT_EQ(mail.sections.size(), 1u);
    EXPECT_EQ(mail.top.RawHeader("Content-Type"), "text/plain; charset=UTF-8");
    // The typed "\n" breaks come back as "\r\n", so the comparison is not with the string given to
    // SetBody. The line with a lone dot must survive, as some mail transports take it for the end
    // of the message.
    EXPECT_EQ(mail.sections[0].Content(), "첫 줄\r\n둘째 줄.\r\n.\r\n");
}

TEST(MimeMessageTest, AttachmentsRoundTripByteForByteWithNameAndType) {
    kivo::test::TempEnvironment env;
    struct Case {
        std::string name, type;
        std::size_t size;
    };
    // The sizes leave remainders 1, 2 and 0 when divided by 3, so base64 ends with two, one and no
    // padding signs (100001 leaves 2), and the last file is empty. The names try an upper case
    // extension, Korean with a space, characters that need escaping, and no extension, which falls
    // back to application/octet-stream.
    const Case cases[] = {
        {"photo.JPG", "image/jpeg", 1},
        {"사진 01.jpg", "image/jpeg", 100001},
        {"clip.avi", "video/x-msvideo", 3},
        {"clip.mpeg", "video/mpeg", 2},
        {"quote\"and\\slash.bmp", "image/bmp", 4},
        {"readme", "application/octet-stream", 0},
    };
    MimeMessage message;
    message.SetBody("본문");
    for (const Case& c : cases) {
        const std::string path = env.Root() + "/" + c.name;
        env.WriteFile(path, AllBytes(c.size));
        ASSERT_EQ(message.AttachFile(path), AttachResult::Attached) << c.name;
    }
    const kivo::test::ReadMail mail = ReadMailText(message.Build());
    // Section 0 is the text, so attachment i is found at section i + 1, in the order of the
    // AttachFile calls.
    ASSERT_EQ(mail.sections.size(), std::size(cases) + 1);
    EXPECT_EQ(mail.sections[0].Content(), "본문");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const kivo::test::MailSection& part = mail.sections[i + 1];
        EXPECT_EQ(part.Parameter("Content-Disposition", "filename"), cases[i].name);
        EXPECT_EQ(part.Parameter("Content-Type", "name"), cases[i].name);
        // Only the start is compared, because the name parameter follows the type in the same
        // header value.
        EXPECT_EQ(part.RawHeader("Content-Type").substr(0, cases[i].type.size()), cases[i].type);
        EXPECT_EQ(part.Content(), AllBytes(cases[i].size)) << cases[i].name;
    }
}

TEST(MimeMessageTest, FilesThatCannotBeReadAreRefusedBeforeBuilding) {
    kivo::test::TempEnvironment env;
    const std::string fifo = env.Root() + "/pipe.avi";
    // Opening a pipe for reading normally waits for a writer, and none exists here. AttachFile has
    // to refuse it without such a wait, or the test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    MimeMessage message;
    for (const std::string& path : {env.Root() + "/missing.jpg", env.Root(), fifo, std::string()})
        EXPECT_EQ(message.AttachFile(path), AttachResult::Unreadable) << path;
    EXPECT_EQ(message.AttachmentCount(), 0u);
}

TEST(MimeMessageTest, RecipientsThatCouldAddHeadersOrRecipientsAreRefused) {
    const char* refused[] = {
        "kim@example.com\nBcc: evil@example.com",
        "kim@example.com\r\nBcc: evil@example.com",
        "kim@example.com\tx",
        "Kim <kim@example.com> evil@example.com",
        "Kim <kim@example.com>>",
        "kim@example.com <",
        "kim example.com",
        "kim@exa mple.com",
        "kim\"@example.com",
        "-oQ/tmp@example.com",
        "kim@-example.com",
        "김@example.com",
        "@example.com",
        "kim@",
        "kim@example.com, bad",
    };
    for (const char* text : refused) {
        MimeMessage message;
        EXPECT_FALSE(message.AddRecipients(text)) << text;
        EXPECT_TRUE(message.Recipients().empty()) << text;
    }
}

TEST(MimeMessageTest, LineBreaksInSubjectOrFileNameNeverMakeHeaderLines) {
    MimeMessage message;
    ASSERT_TRUE(message.AddRecipients("kim@example.com"));
    message.SetSubject("Hi\nBcc: evil@example.com");
    // AttachBytes takes the name directly, so these names reach the builder without a file of that
    // name. One is ASCII and one Korean, since the reader knows a plain and an encoded form of a
    // parameter.
    message.AttachBytes("a.jpg\r\nBcc: evil@example.com", "image/jpeg", "x");
    message.AttachBytes("사진\nBcc: evil@example.com.jpg", "image/jpeg", "y");
    const std::string text = message.Build();
    const kivo::test::ReadMail mail = ReadMailText(text);
    for (const kivo::test::MailSection* part : {&mail.top, &mail.sections[1], &mail.sections[2]}) {
        for (const auto& [name, value] : part->headers) EXPECT_NE(name, "Bcc") << text;
    }
    // This looks at the raw text without the reader, so a line starting with Bcc is found even
    // where the reader would not list it as a header.
    EXPECT_EQ(text.find("\nBcc"), std::string::npos) << text;
    EXPECT_EQ(mail.top.Header("Subject"), "Hi Bcc: evil@example.com");
    // Each line break character becomes one space: "\r\n" leaves two here, while the single "\n"
    // in the subject leaves one.
    EXPECT_EQ(mail.sections[1].Parameter("Content-Disposition", "filename"), "a.jpg  Bcc: evil@example.com");
    EXPECT_EQ(mail.sections[2].Content(), "y");
}
