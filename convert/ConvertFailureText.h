#pragma once
// What the converter tells the user when a conversion fails: that it failed
// and why, in the program's own words.
#include <string>

// code: a non-zero result of CAvi2Mpg::MakeMpgFromAvi.
std::string ConvertFailureText(int code);
