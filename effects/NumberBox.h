#pragma once
// The effect dialogs' number box rules: what a typed text means, and how a
// slider position is written into the box.
#include <string>
#include <string_view>

// The text's leading integer: leading blanks skipped, an optional sign, the
// digits up to the first other character; 0 when there are none. Values
// beyond int are held at its ends.
int LeadingInteger(std::string_view text);
// "%d" of the position.
std::string PositionText(int position);
// The rotation dialog's "%5.1f0": the position with one decimal, at least five
// characters wide, then a 0 (450 gives "450.00", 0 gives "  0.00").
std::string RotationText(int position);
