#pragma once
// Gives windows their PreTranslateMessage: each mouse and key message aimed
// at a widget is offered once, before it is dispatched, to the bound windows
// from that widget up to its top-level window.
namespace platform {

void InstallMessageFilter();

}  // namespace platform
