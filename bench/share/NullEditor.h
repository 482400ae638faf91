#pragma once
// An editor that shows nothing: a window that answers PeerAlbum's records
// at once (peers may connect; everything else 0) and only notes the first
// file offered and when its download is complete. Beside the share page it
// tells what the page's own handling of the records costs.
#include <cstdint>
#include <string>

#include "platform/core/Window.h"

namespace sharebench {

class NullEditor : public platform::Window {
public:
    bool Start() { return Create("bench null editor", platform::RECT{0, 0, 10, 10}); }
    int names = 0;
    std::string firstName;
    std::string firstSize;
    bool complete = false;  // the last progress record reported firstSize bytes

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
};

}  // namespace sharebench
