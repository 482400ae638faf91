#pragma once
// The peer program's top-level window: answers the messages of
// WindowPeerProtocol.h and leaves everything else, WM_CLOSE included, to the
// default handling, which destroys the window on WM_CLOSE; the program ends
// when its window is destroyed.
#include "platform/core/Window.h"

namespace crossprocess_test {

class PeerWindow : public platform::Window {
protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    platform::LRESULT OnCopyData(platform::HWND from, const platform::COPYDATASTRUCT& record);
};

}  // namespace crossprocess_test
