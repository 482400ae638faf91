#include "ButtonLook.h"

#include "Theme.h"

namespace skingen {

namespace {

using theme::kOutline;

// Rows: normal, hover, pressed, disabled. Hover is brighter, pressed darker
// and sunken, disabled flat and grey.
constexpr ButtonLook kPlain[] = {
    {0xFF5B5F67, 0xFF3C3F45, kOutline, theme::kText, 60, false},
    {0xFF6E737C, 0xFF4C5058, 0xFFB9803A, 0xFFFFFFFF, 80, false},
    {0xFF2A2C30, 0xFF383B40, kOutline, theme::kAccentLight, 0, true},
    {0xFF3A3B3E, 0xFF3A3B3E, 0xFF2A2B2E, 0xFF6C6E73, 0, false},
};

constexpr ButtonLook kAccent[] = {
    {0xFFF8B955, 0xFFDA8A22, 0xFF4A2A08, theme::kTextOnAccent, 90, false},
    {0xFFFFD088, 0xFFF0A43E, 0xFF5A360E, 0xFF1E1004, 110, false},
    {0xFFAE6714, 0xFFCB8226, 0xFF3A2006, 0xFF1A0E02, 0, true},
    {0xFF57534D, 0xFF57534D, 0xFF34322F, 0xFF8E887F, 0, false},
};

constexpr ButtonLook kDanger[] = {
    kPlain[0],
    {0xFFF0805E, 0xFFCC4B2F, 0xFF4A1408, 0xFFFFFFFF, 80, false},
    {0xFFA2331C, 0xFFBC4630, 0xFF3A0E04, 0xFFFFE6DE, 0, true},
    kPlain[3],
};

// Page buttons: their pressed bitmap doubles as the selected page's look, so
// it is lit in the accent colour rather than merely darker.
constexpr ButtonLook kPage[] = {
    kPlain[0],
    kPlain[1],
    {0xFFE39A3A, 0xFFB86E1C, 0xFF3A2006, theme::kTextOnAccent, 0, true},
    kPlain[3],
};

}  // namespace

ButtonLook ButtonLook::For(const QString& look, ButtonState state) {
    const auto index = static_cast<std::size_t>(state);
    if (look == "accent") return kAccent[index];
    if (look == "danger") return kDanger[index];
    if (look == "page") return kPage[index];
    return kPlain[index];
}

}  // namespace skingen
