#pragma once
// Gives windows their PreTranslateMessage: key and mouse messages aimed at a
// widget are offered to the bound windows from that widget up to its
// top-level window before they are dispatched.
namespace platform {

void InstallMessageFilter();

}  // namespace platform
