/*
 * Turns the font file's top-down rows of side-by-side glyphs into one block per glyph, bottom row
 * first, so that drawing code can index a glyph directly. Load reads the file and passes the bytes
 * it got to LoadFromFileBytes; both clear the store first, so nothing of an earlier font survives.
 */
#include "DigitFont.h"

#include <cstdio>
#include <memory>

CDigitFont::CDigitFont() { m_store.fill(kTransparent); }

bool CDigitFont::Load(const std::string& path) {
    m_store.fill(kTransparent);
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return false;
    std::array<std::uint8_t, kFileSize> bytes{};
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    LoadFromFileBytes(std::span<const std::uint8_t>(bytes.data(), got));
    return true;
}

void CDigitFont::LoadFromFileBytes(std::span<const std::uint8_t> bytes) {
    m_store.fill(kTransparent);
    const std::size_t count = bytes.size() < m_store.size() ? bytes.size() : m_store.size();
    // File row r is the glyph's row 10 - r from the bottom; the file's bytes
    // are taken in file order, so a short file fills its leading glyph rows.
    for (std::size_t offset = 0; offset < count; ++offset) {
        const int n = static_cast<int>(offset);
        if (n < kDigitBytes) {
            const int r = n / (kDigits * kDigitWidth);
            const int d = n % (kDigits * kDigitWidth) / kDigitWidth;
            const int c = n % kDigitWidth;
            // Offset 85 gives r 1, d 2, c 1 and lands at 154 + 63 + 1 = 218.
            m_store[77 * d + 7 * (10 - r) + c] = bytes[offset];
        } else {
            const int m = n - kDigitBytes;
            const int r = m / (kSeparators * kSeparatorWidth);
            const int s = m % (kSeparators * kSeparatorWidth) / kSeparatorWidth;
            const int c = m % kSeparatorWidth;
            // Offset 775 gives m 5, so r 0, s 1, c 1, and lands at 770 + 44 + 40 + 1 = 855.
            m_store[770 + 44 * s + 4 * (10 - r) + c] = bytes[offset];
        }
    }
}
