#include "BmpCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>

#include "ByteReader.h"
#include "imaging/Dib.h"
#include "imaging/ErrorCodes.h"

namespace imaging::codecs {
namespace {

constexpr std::uint32_t kBiAlphaBitfields = 6;
constexpr std::size_t kFileHeaderSize = 14;

struct Colour {
    std::uint8_t b = 0, g = 0, r = 0;
};

// One channel of a bit-field pixel: where it sits and how to widen it to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint64_t max = 0;

    static bool Make(std::uint32_t mask, Channel& channel) {
        channel = {};
        if (mask == 0) return true;  // a missing channel reads as 0
        const int shift = std::countr_zero(mask);
        const std::uint32_t bits = mask >> shift;
        if ((bits & (bits + 1)) != 0) return false;  // not one run of bits
        channel = {mask, shift, bits};
        return true;
    }
    std::uint8_t Read(std::uint32_t pixel) const {
        if (max == 0) return 0;
        const std::uint64_t value = (pixel & mask) >> shift;
        return static_cast<std::uint8_t>((value * 255 + max / 2) / max);
    }
};

struct Header {
    std::int64_t width = 0;
    std::int64_t height = 0;  // positive
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = BI_RGB;
    std::uint32_t colours = 0;
    std::size_t paletteOffset = 0;
    std::size_t paletteEntrySize = 4;
    std::size_t headersEnd = 0;  // file header, info header and masks
    std::size_t dataOffset = 0;
    std::array<std::uint32_t, 3> masks{};  // red, green, blue
};

int ReadHeader(ByteReader& in, Header& h) {
    if (in.Size() < 2 || in.U8(0) != 'B' || in.U8(1) != 'M') return kErrorFormat;
    const std::uint32_t offBits = in.U32(10);
    const std::uint32_t infoSize = in.U32(14);
    if (in.Failed()) return kErrorCorrupt;
    if (infoSize == 12) {
        h.width = in.U16(18);
        h.height = in.U16(20);
        h.bitCount = in.U16(24);
        h.paletteEntrySize = 3;
    } else if (infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 108 || infoSize == 124) {
        h.width = in.S32(18);
        const std::int32_t height = in.S32(22);
        h.topDown = height < 0;
        h.height = height < 0 ? -std::int64_t{height} : std::int64_t{height};
        h.bitCount = in.U16(28);
        h.compression = in.U32(30);
        h.colours = in.U32(46);
    } else if (infoSize < 12 || infoSize > 4096) {
        return kErrorCorrupt;
    } else {
        return kErrorUnsupported;  // OS/2 2.x and other rare headers
    }
    h.headersEnd = kFileHeaderSize + infoSize;
    if (!in.Has(0, h.headersEnd) || in.Failed()) return kErrorCorrupt;

    const bool bitFields = h.compression == BI_BITFIELDS || h.compression == kBiAlphaBitfields;
    if (bitFields) {
        // A 40-byte header is followed by the masks; longer headers hold them.
        const std::size_t at = kFileHeaderSize + 40;
        for (std::size_t i = 0; i < 3; ++i) h.masks[i] = in.U32(at + 4 * i);
        if (infoSize == 40) h.headersEnd += h.compression == kBiAlphaBitfields ? 16 : 12;
        if (in.Failed() || !in.Has(0, h.headersEnd)) return kErrorCorrupt;
    }
    h.paletteOffset = h.headersEnd;
    if (offBits == 0) {
        h.dataOffset = 0;  // right after the palette, worked out below
    } else if (offBits < h.headersEnd || offBits > in.Size()) {
        return kErrorCorrupt;
    } else {
        h.dataOffset = offBits;
    }
    return kSuccess;
}

int CheckKind(const Header& h) {
    switch (h.bitCount) {
    case 1: return h.compression == BI_RGB ? kSuccess : kErrorCorrupt;
    case 4: return h.compression == BI_RGB || h.compression == BI_RLE4 ? kSuccess : kErrorCorrupt;
    case 8: return h.compression == BI_RGB || h.compression == BI_RLE8 ? kSuccess : kErrorCorrupt;
    case 16:
    case 32:
        return h.compression == BI_RGB || h.compression == BI_BITFIELDS || h.compression == kBiAlphaBitfields
                   ? kSuccess
                   : kErrorCorrupt;
    case 24: return h.compression == BI_RGB ? kSuccess : kErrorCorrupt;
    case 0:
    case 2:
    case 64: return kErrorUnsupported;  // embedded JPEG/PNG, 2-bit and 64-bit files
    default: return kErrorCorrupt;
    }
}

// Reads the palette (entries past the file's count stay black). Returns
// whether every entry used is grey.
int ReadPalette(ByteReader& in, Header& h, std::array<Colour, 256>& palette, bool& grey) {
    grey = true;
    if (h.bitCount > 8) {
        if (h.dataOffset == 0) h.dataOffset = h.headersEnd;
        return kSuccess;
    }
    const std::uint32_t most = 1u << h.bitCount;
    std::uint32_t count = h.colours == 0 || h.colours > most ? most : h.colours;
    const std::size_t end = h.paletteOffset + count * h.paletteEntrySize;
    if (!in.Has(0, end)) return kErrorCorrupt;
    if (h.dataOffset == 0) h.dataOffset = end;
    if (h.dataOffset < end) {
        // The data starts inside the palette: only the entries before it count.
        count = static_cast<std::uint32_t>((h.dataOffset - h.paletteOffset) / h.paletteEntrySize);
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = h.paletteOffset + i * h.paletteEntrySize;
        palette[i] = {in.U8(at), in.U8(at + 1), in.U8(at + 2)};
        grey = grey && palette[i].b == palette[i].g && palette[i].g == palette[i].r;
    }
    return kSuccess;
}

void PutColour(Pixels& out, int x, int y, Colour c) {
    std::uint8_t* row = out.Row(y);
    if (out.bitsPerPixel == 8) {
        row[x] = c.g;
    } else {
        row[3 * x] = c.b;
        row[3 * x + 1] = c.g;
        row[3 * x + 2] = c.r;
    }
}

int OutputRow(const Header& h, std::int64_t fileRow) {
    return static_cast<int>(h.topDown ? fileRow : h.height - 1 - fileRow);
}

void DecodeIndexed(const std::uint8_t* data, std::size_t rowBytes, const Header& h,
                   const std::array<Colour, 256>& palette, Pixels& out) {
    const int bits = h.bitCount;
    const int perByte = 8 / bits;
    const unsigned indexMask = (1u << bits) - 1;
    for (std::int64_t r = 0; r < h.height; ++r) {
        const std::uint8_t* src = data + static_cast<std::size_t>(r) * rowBytes;
        const int y = OutputRow(h, r);
        for (int x = 0; x < out.width; ++x) {
            const unsigned byte = src[x / perByte];
            const int shift = 8 - bits * (x % perByte + 1);
            PutColour(out, x, y, palette[(byte >> shift) & indexMask]);
        }
    }
}

int DecodeDirect(const std::uint8_t* data, std::size_t rowBytes, const Header& h, Pixels& out) {
    std::array<Channel, 3> channels;
    std::array<std::uint32_t, 3> masks = h.masks;
    if (h.compression == BI_RGB) {
        masks = h.bitCount == 16 ? std::array<std::uint32_t, 3>{0x7C00, 0x03E0, 0x001F}
                                 : std::array<std::uint32_t, 3>{0xFF0000, 0xFF00, 0xFF};
    }
    for (std::size_t i = 0; i < 3; ++i) {
        if (!Channel::Make(masks[i], channels[i])) return kErrorCorrupt;
    }
    const std::size_t bytes = static_cast<std::size_t>(h.bitCount / 8);
    for (std::int64_t r = 0; r < h.height; ++r) {
        const std::uint8_t* src = data + static_cast<std::size_t>(r) * rowBytes;
        std::uint8_t* dst = out.Row(OutputRow(h, r));
        if (h.bitCount == 24) {
            std::memcpy(dst, src, static_cast<std::size_t>(out.width) * 3);
            continue;
        }
        for (int x = 0; x < out.width; ++x) {
            const std::uint8_t* p = src + static_cast<std::size_t>(x) * bytes;
            std::uint32_t pixel = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8);
            if (bytes == 4) pixel |= (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
            dst[3 * x] = channels[2].Read(pixel);
            dst[3 * x + 1] = channels[1].Read(pixel);
            dst[3 * x + 2] = channels[0].Read(pixel);
        }
    }
    return kSuccess;
}

// Run-length data into one palette index a pixel (rows bottom-up, as stored).
// Pixels the runs never reach keep index 0; runs past the right edge are cut.
int ExpandRle(std::span<const std::uint8_t> data, const Header& h, std::vector<std::uint8_t>& indices) {
    const std::int64_t width = h.width;
    const std::int64_t height = h.height;
    const bool four = h.compression == BI_RLE4;
    std::int64_t x = 0, y = 0;
    std::size_t p = 0;
    auto put = [&](unsigned index) {
        if (x < width && y < height) indices[static_cast<std::size_t>(y * width + x)] = static_cast<std::uint8_t>(index);
        if (x < width) ++x;
    };
    while (p + 2 <= data.size()) {
        const unsigned count = data[p];
        const unsigned value = data[p + 1];
        p += 2;
        if (count > 0) {
            for (unsigned i = 0; i < count; ++i) put(four ? (i % 2 == 0 ? value >> 4 : value & 15) : value);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            if (++y >= height) return kSuccess;
        } else if (value == 1) {  // end of picture
            return kSuccess;
        } else if (value == 2) {  // move right and up
            if (p + 2 > data.size()) return kErrorCorrupt;
            x = std::min(width, x + data[p]);
            y += data[p + 1];
            p += 2;
            if (y >= height) return kSuccess;
        } else {  // a literal run of value pixels, padded to a 16-bit boundary
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            if (p + bytes > data.size()) return kErrorCorrupt;
            for (unsigned i = 0; i < value; ++i) {
                const unsigned byte = data[p + (four ? i / 2 : i)];
                put(four ? (i % 2 == 0 ? byte >> 4 : byte & 15) : byte);
            }
            p += bytes + (bytes % 2);
        }
    }
    return kErrorCorrupt;  // the data ended before the end-of-picture mark
}

}  // namespace

int DecodeBmp(std::span<const std::uint8_t> file, const DecodeOptions& options, Pixels& out) {
    if (options.bitsPerPixel != 0 && options.bitsPerPixel != 24) return kErrorInvalidParameter;
    ByteReader in(file);
    Header h;
    if (const int r = ReadHeader(in, h); r != kSuccess) return r;
    if (const int r = CheckKind(h); r != kSuccess) return r;
    if (const int r = CheckSize(h.width, h.height, options); r != kSuccess) return r;
    const bool rle = h.compression == BI_RLE4 || h.compression == BI_RLE8;
    if (rle && h.topDown) return kErrorCorrupt;

    std::array<Colour, 256> palette{};
    bool grey = false;
    if (const int r = ReadPalette(in, h, palette, grey); r != kSuccess) return r;
    const int depth = h.bitCount <= 8 && grey && options.bitsPerPixel == 0 ? 8 : 24;

    const std::span<const std::uint8_t> data = file.subspan(h.dataOffset);
    const std::size_t rowBytes = static_cast<std::size_t>((h.width * h.bitCount + 31) / 32 * 4);
    if (!rle) {
        // Every row in full, but the last row may lack its padding.
        const std::size_t lastRow = static_cast<std::size_t>((h.width * h.bitCount + 7) / 8);
        if (data.size() < rowBytes * static_cast<std::size_t>(h.height - 1) + lastRow) return kErrorCorrupt;
    }

    Pixels pixels;
    if (const int r = Allocate(static_cast<int>(h.width), static_cast<int>(h.height), depth, pixels); r != kSuccess)
        return r;
    if (h.bitCount > 8) {
        if (const int r = DecodeDirect(data.data(), rowBytes, h, pixels); r != kSuccess) return r;
    } else if (!rle) {
        DecodeIndexed(data.data(), rowBytes, h, palette, pixels);
    } else {
        std::vector<std::uint8_t> indices;
        try {
            indices.assign(static_cast<std::size_t>(h.width * h.height), 0);
        } catch (const std::bad_alloc&) {
            return kErrorNoMemory;
        }
        if (const int r = ExpandRle(data, h, indices); r != kSuccess) return r;
        for (std::int64_t r = 0; r < h.height; ++r) {
            const std::uint8_t* src = indices.data() + static_cast<std::size_t>(r * h.width);
            const int y = OutputRow(h, r);
            for (int x = 0; x < pixels.width; ++x) PutColour(pixels, x, y, palette[src[x]]);
        }
    }
    out = std::move(pixels);
    return kSuccess;
}

namespace {

void Put16(std::vector<std::uint8_t>& f, std::size_t at, std::uint32_t v) {
    f[at] = static_cast<std::uint8_t>(v);
    f[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::vector<std::uint8_t>& f, std::size_t at, std::uint32_t v) {
    Put16(f, at, v & 0xFFFF);
    Put16(f, at + 2, v >> 16);
}

}  // namespace

int EncodeBmp(const Pixels& pixels, int bitsPerPixel, std::vector<std::uint8_t>& file) {
    if (pixels.IsEmpty()) return kErrorNotAllocated;
    if (bitsPerPixel != 24 && !(bitsPerPixel == 8 && pixels.bitsPerPixel == 8)) return kErrorInvalidParameter;
    const std::size_t paletteBytes = bitsPerPixel == 8 ? 256 * 4 : 0;
    const std::size_t rowBytes = static_cast<std::size_t>(Pixels::StrideFor(pixels.width, bitsPerPixel));
    const std::size_t offset = kFileHeaderSize + 40 + paletteBytes;
    const std::size_t dataBytes = rowBytes * static_cast<std::size_t>(pixels.height);
    const std::size_t total = offset + dataBytes;
    try {
        file.assign(total, 0);
    } catch (const std::bad_alloc&) {
        return kErrorNoMemory;
    }
    file[0] = 'B';
    file[1] = 'M';
    // A file over 4 GiB cannot say its size; readers go by the header instead.
    Put32(file, 2, total > 0xFFFFFFFFu ? 0 : static_cast<std::uint32_t>(total));
    Put32(file, 10, static_cast<std::uint32_t>(offset));
    Put32(file, 14, 40);
    Put32(file, 18, static_cast<std::uint32_t>(pixels.width));
    Put32(file, 22, static_cast<std::uint32_t>(pixels.height));
    Put16(file, 26, 1);
    Put16(file, 28, static_cast<std::uint32_t>(bitsPerPixel));
    Put32(file, 34, dataBytes > 0xFFFFFFFFu ? 0 : static_cast<std::uint32_t>(dataBytes));
    Put32(file, 38, 2835);  // 72 dots per inch
    Put32(file, 42, 2835);
    if (bitsPerPixel == 8) {
        Put32(file, 46, 256);
        for (std::uint32_t i = 0; i < 256; ++i) Put32(file, kFileHeaderSize + 40 + 4 * i, i * 0x010101u);
    }
    for (int y = 0; y < pixels.height; ++y) {
        const std::uint8_t* src = pixels.Row(y);
        std::uint8_t* dst = file.data() + offset + static_cast<std::size_t>(pixels.height - 1 - y) * rowBytes;
        if (bitsPerPixel == pixels.bitsPerPixel) {
            std::memcpy(dst, src, static_cast<std::size_t>(pixels.width * pixels.BytesPerPixel()));
        } else {  // grey written as 24 bits
            for (int x = 0; x < pixels.width; ++x) dst[3 * x] = dst[3 * x + 1] = dst[3 * x + 2] = src[x];
        }
    }
    return kSuccess;
}

}  // namespace imaging::codecs
