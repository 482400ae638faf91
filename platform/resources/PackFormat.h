#pragma once
// The skin pack file (.kvpack): the numbered bitmaps and icons of one program,
// painted at build time and loaded by number at run time.
//
// All integers are little-endian.
//
//   Header, 16 bytes
//     0  char[4]  magic "KVPK"
//     4  u16      format version (kVersion)
//     6  u16      0
//     8  u32      entry count, at most kMaxEntries
//    12  u32      0
//
//   Entry table, right after the header: count entries of 24 bytes,
//   sorted by id, no id twice
//     0  i32      id
//     4  u32      kind: 0 bitmap, 1 icon (ResourceKind)
//     8  u32      width in pixels, 1 to kMaxDimension
//    12  u32      height in pixels, 1 to kMaxDimension
//    16  u32      offset of the payload from the start of the file
//    20  u32      length of the payload in bytes
//
//   Payloads: one PNG image per entry (8-bit RGB, no alpha) whose size equals
//   the entry's width and height. They lie after the entry table, in any order.
//
// PNG is lossless, so pixels in the key colour (magenta 0xFF00FF) that cut a
// window's outline come back exactly. Icons are bitmaps of 16x16 or 32x32 with
// the icon kind; their transparent part is keyed by magenta as well.
#include <cstddef>
#include <cstdint>

namespace platform::pack {

inline constexpr char kMagic[4] = {'K', 'V', 'P', 'K'};
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 16;
inline constexpr std::size_t kEntrySize = 24;

// Limits a reader enforces before trusting a file; a writer keeps within them.
inline constexpr std::uint32_t kMaxEntries = 4096;
inline constexpr int kMaxDimension = 4096;
inline constexpr std::int64_t kMaxFileSize = std::int64_t{256} * 1024 * 1024;

}  // namespace platform::pack
