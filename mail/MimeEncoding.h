#pragma once
// The encodings a mail message is written in: base64 (RFC 2045), header
// text as encoded words (RFC 2047) and a file name parameter (RFC 2231).
// Pure functions; any thread.
#include <string>
#include <string_view>

namespace mail {

// Base64 of bytes in lines of at most lineLength characters, each ended by
// "\n"; lineLength 0 gives one line without an ending.
std::string Base64(std::string_view bytes, std::size_t lineLength = 76);

// Printable ASCII only (0x20..0x7E).
bool IsPlainAscii(std::string_view text);

// Every control character (line breaks and tabs included) becomes a space:
// a header value is one line, whatever was typed or pasted.
std::string OneLine(std::string_view text);

// Header text as it goes after "Subject: " or as a display name: unchanged
// when it is short plain ASCII, else UTF-8 encoded words of at most 64
// characters, never splitting a character, folded by "\n ". Control
// characters become spaces first.
std::string EncodeHeaderText(std::string_view utf8);

// The file name parameters of a part's header, starting with "; ": a
// quoted "name" when it is plain ASCII without quotes or backslashes, else
// RFC 2231's "name*=UTF-8''" form with every other byte percent-encoded.
// key is "filename" (Content-Disposition) or "name" (Content-Type).
std::string NameParameter(std::string_view key, std::string_view name);

}  // namespace mail
