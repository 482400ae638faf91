#include "TestFiles.h"

#include <zlib.h>

#include <fstream>
#include <iterator>

namespace kivo::test {
namespace {

void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void PutBig32(Bytes& b, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
}

}  // namespace

Bytes BmpFile::Build() const {
    Bytes info;
    if (infoSize == 12) {
        Put32(info, 12);
        Put16(info, static_cast<std::uint32_t>(width));
        Put16(info, static_cast<std::uint32_t>(height));
        Put16(info, 1);
        Put16(info, bitCount);
    } else {
        Put32(info, infoSize);
        Put32(info, static_cast<std::uint32_t>(width));
        Put32(info, static_cast<std::uint32_t>(height));
        Put16(info, 1);
        Put16(info, bitCount);
        Put32(info, compression);
        Put32(info, 0);
        Put32(info, 2835);
        Put32(info, 2835);
        Put32(info, coloursUsed);
        Put32(info, 0);
        for (std::uint32_t mask : masks) Put32(info, mask);  // inside longer headers, after a 40-byte one
        if (infoSize > 40) info.resize(infoSize, 0);
    }
    for (std::uint32_t colour : palette) {
        Put16(info, colour & 0xFFFF);  // blue, green
        info.push_back(static_cast<std::uint8_t>(colour >> 16));
        if (infoSize != 12) info.push_back(0);
    }
    Bytes file{'B', 'M'};
    const std::uint32_t offset = dataOffset >= 0 ? static_cast<std::uint32_t>(dataOffset)
                                                 : static_cast<std::uint32_t>(14 + info.size());
    Put32(file, static_cast<std::uint32_t>(14 + info.size() + data.size()));
    Put32(file, 0);
    Put32(file, offset);
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

Bytes BuildPng(std::uint32_t width, std::uint32_t height, int colourType, const Bytes& rows) {
    auto chunk = [](Bytes& out, const char* type, const Bytes& body) {
        PutBig32(out, static_cast<std::uint32_t>(body.size()));
        Bytes typed(type, type + 4);
        typed.insert(typed.end(), body.begin(), body.end());
        out.insert(out.end(), typed.begin(), typed.end());
        PutBig32(out, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
    };
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBig32(header, width);
    PutBig32(header, height);
    header.insert(header.end(), {8, static_cast<std::uint8_t>(colourType), 0, 0, 0});
    chunk(png, "IHDR", header);
    const std::size_t rowBytes = width * (colourType == 2 ? 3u : 1u);
    Bytes raw;
    for (std::size_t y = 0; y < height && (y + 1) * rowBytes <= rows.size(); ++y) {
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), rows.begin() + static_cast<long>(y * rowBytes),
                   rows.begin() + static_cast<long>((y + 1) * rowBytes));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return png;
}

std::uint32_t Rgb(const imaging::Pixels& p, int x, int y) {
    const std::uint8_t* px = p.Row(y) + x * p.BytesPerPixel();
    if (p.bitsPerPixel == 8) return px[0] * 0x010101u;
    return (std::uint32_t{px[2]} << 16) | (std::uint32_t{px[1]} << 8) | px[0];
}

std::vector<std::uint32_t> AllRgb(const imaging::Pixels& p) {
    std::vector<std::uint32_t> all;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) all.push_back(Rgb(p, x, y));
    return all;
}

imaging::Pixels SmoothPicture(int width, int height) {
    imaging::Pixels p = imaging::Pixels::Make(width, height, 24);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* px = p.Row(y) + 3 * x;
            px[0] = static_cast<std::uint8_t>(40 + 150 * x / width);
            px[1] = static_cast<std::uint8_t>(60 + 120 * y / height);
            px[2] = static_cast<std::uint8_t>(200 - 100 * (x + y) / (width + height));
        }
    }
    return p;
}

imaging::Pixels BusyPicture(int width, int height, int bitsPerPixel) {
    imaging::Pixels p = imaging::Pixels::Make(width, height, bitsPerPixel);
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width * p.BytesPerPixel(); ++x) {
            state = state * 1103515245u + 12345u;
            p.Row(y)[x] = static_cast<std::uint8_t>(state >> 16);
        }
    }
    return p;
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace kivo::test
