#pragma once
// The floating window the camera component draws the live picture into: a
// popup without caption, dragged by its body (also over the picture), hidden
// (not destroyed) by Alt+F4, which it reports to its owner with
// WM_PREVIEW_CLOSED. User-interface thread only.
#include "platform/core/Dialog.h"

class CPreviewWnd : public platform::Dialog {
public:
    // owner: the main window, which outlives this one and receives WM_PREVIEW_CLOSED.
    explicit CPreviewWnd(platform::Window* owner);
    ~CPreviewWnd() override;

    // 1: WM_ERASEBKGND erases the background (the picture is stopped or a
    // settings page is open); 0: the picture covers everything and nothing is erased.
    int m_bErase = 0;

    bool PreTranslateMessage(platform::MSG& msg) override;

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    platform::Window* m_pOwner;  // not owned
};
