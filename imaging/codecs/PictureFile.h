#pragma once
// Picture files as a whole: reading a file into memory and decoding it by its
// contents (never by its name), and replacing a file safely. Plain functions,
// any thread.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "DecodeOptions.h"
#include "imaging/Pixels.h"

namespace imaging::codecs {

// Files larger than this are refused before they are read.
inline constexpr std::int64_t kMaxFileBytes = std::int64_t{1} << 30;

// Reads a whole regular file. kSuccess, kErrorFileNotFound, kErrorFileRead
// (no rights, a folder, a device, a read error), kErrorTooLarge, kErrorNoMemory.
int ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes);

// Decodes JPEG, BMP or PNG found by their first bytes; kErrorFormat for
// anything else. Same results as the format's decoder.
int DecodePicture(std::span<const std::uint8_t> file, const DecodeOptions& options, Pixels& out);

// Decodes a picture reduced to fit inside boxWidth x boxHeight (aspect kept,
// never enlarged): JPEG at the decoder's smallest DCT scale that covers the
// box, BMP and PNG in full; then reduced by ReduceToFit. Same results as
// DecodePicture.
int DecodePictureReduced(std::span<const std::uint8_t> file, int boxWidth, int boxHeight, const DecodeOptions& options,
                         Pixels& out);

// Whether ReplaceFile waits for the bytes to reach the disk before the
// rename. Unsynced suits scratch files that must outlive the program but not
// the system: syncing tens of megabytes costs a second on a busy disk.
enum class Durability { Synced, Unsynced };

// Writes bytes to a new file beside path and renames it over path, so the
// old file stays whole until the new one is complete. On failure the new
// file is removed and kErrorFileWrite returned; the old file, if any, is
// untouched. A symbolic link at path is replaced, not written through.
int ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes,
                Durability durability = Durability::Synced);

}  // namespace imaging::codecs
