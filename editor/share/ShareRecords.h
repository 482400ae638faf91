#pragma once
// The WM_COPYDATA records the share page exchanges with the sharing
// program, and the rules for their fields: fixed 15-byte texts, zero-padded
// and without terminator when full, and texts from other computers that
// are cut where a zero byte or the page's buffer ends them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace editor::share {

// dwData of the records. Both ways: 48 (to the program: connect; from it:
// connected), 50 (file request / progress), 56 (address book / its request).
inline constexpr unsigned REC_CONNECT = 48;
inline constexpr unsigned REC_FILE = 50;
inline constexpr unsigned REC_ACCEPT_PROMPT = 52;
inline constexpr unsigned REC_PEER_ENTRY = 53;
inline constexpr unsigned REC_FILE_NAME = 55;
inline constexpr unsigned REC_ADDRESS_BOOK = 56;
inline constexpr unsigned REC_CHOOSE_PEER = 64;
inline constexpr unsigned REC_NEW_FOLDER = 66;
// Failures PeerAlbum reports so that the user sees them: the address that
// could not be reached; the port that could not be listened on.
inline constexpr unsigned REC_CONNECT_FAILED = 70;
inline constexpr unsigned REC_LISTEN_FAILED = 71;

inline constexpr std::size_t kTextField = 15;   // addresses and names in records
inline constexpr std::size_t kPathLength = 259;  // file names and folder paths kept

// The text of the bytes up to the first zero byte, at most keep bytes.
std::string TextOf(const std::uint8_t* data, std::size_t size, std::size_t keep);
// text cut or zero-padded to exactly width bytes, appended to out.
void AppendField(std::vector<std::uint8_t>& out, std::string_view text, std::size_t width);
// Whether text is an IPv4 address as four dotted decimal numbers 0-255.
bool IsDottedIPv4(std::string_view text);
// The number at the start of text (after blanks, with an optional sign);
// false when text does not start with one. Saturates at the 64-bit range.
bool LeadingNumber(std::string_view text, std::int64_t& value);

}  // namespace editor::share
