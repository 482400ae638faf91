#pragma once
// The digit font of the time stamp: ten digits of 7 x 11 pixels and two
// separators of 4 x 11, one grey byte a pixel (128: transparent), kept with
// each glyph's rows bottom-up because the frames they are drawn into are.
//
// font.dat holds the same 858 bytes row by row from the top: 11 rows of the
// ten digits side by side (70 bytes a row), then 11 rows of the two
// separators side by side (8 bytes a row).
#include <array>
#include <cstdint>
#include <span>
#include <string>

class CDigitFont {
public:
    static constexpr int kRows = 11;
    static constexpr int kDigitWidth = 7;
    static constexpr int kSeparatorWidth = 4;
    static constexpr int kDigits = 10;
    static constexpr int kSeparators = 2;
    static constexpr int kDigitBytes = kDigits * kDigitWidth * kRows;                  // 770
    static constexpr int kFileSize = kDigitBytes + kSeparators * kSeparatorWidth * kRows;  // 858
    static constexpr std::uint8_t kTransparent = 128;

    // Every pixel transparent: a font that draws nothing.
    CDigitFont();

    // Reads the file's first 858 bytes (anything after them is not read).
    // False when the file cannot be opened; the font is then all transparent.
    // A shorter file fills the glyph bytes it holds and leaves the rest
    // transparent (and still returns true: the file was there).
    bool Load(const std::string& path);
    // The same from bytes in file order; bytes past 858 are ignored, missing
    // ones stay transparent.
    void LoadFromFileBytes(std::span<const std::uint8_t> bytes);

    // The byte of digit d (0..9) at row i from the bottom (0..10), column c (0..6).
    std::uint8_t Digit(int d, int i, int c) const { return m_store[77 * d + 7 * i + c]; }
    // The byte of separator s (0..1) at row i from the bottom, column c (0..3).
    std::uint8_t Separator(int s, int i, int c) const { return m_store[770 + 44 * s + 4 * i + c]; }
    // The store: digit d row i column c at 77d + 7i + c, separator s at 770 + 44s + 4i + c.
    const std::array<std::uint8_t, kFileSize>& Store() const { return m_store; }

private:
    std::array<std::uint8_t, kFileSize> m_store;
};
