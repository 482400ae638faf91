#pragma once
// Reads a mail back the way a mail program does, written apart from the
// builder so that the tests check the format, not the builder against
// itself: headers unfolded, encoded words (RFC 2047, "B") decoded with Qt's
// base64, parameters in both plain and RFC 2231 form, multipart bodies split
// at their boundary and base64 sections decoded.
#include <string>
#include <utility>
#include <vector>

namespace kivo::test {

struct MailSection {
    std::vector<std::pair<std::string, std::string>> headers;  // unfolded, in order
    std::string body;                                          // as it stands

    // The first header of that name (any case), encoded words decoded; empty when absent.
    std::string Header(const std::string& name) const;
    // The raw value of that header.
    std::string RawHeader(const std::string& name) const;
    // A parameter of a header ("filename" of Content-Disposition), decoded.
    std::string Parameter(const std::string& header, const std::string& key) const;
    // The body, base64-decoded when its Content-Transfer-Encoding says so.
    std::string Content() const;
};

struct ReadMail {
    MailSection top;
    std::vector<MailSection> sections;  // the sections of a multipart mail; else the whole mail as one
};

ReadMail ReadMailText(const std::string& text);
std::string DecodeEncodedWords(const std::string& value);

}  // namespace kivo::test
