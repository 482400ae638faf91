#pragma once
// The editor's movie player: the picture library's movie object, reporting
// each of its events to an owner window as WM_MOVIE_EVENT (wParam = the
// event code, lParam = 0), sent at once so the owner reacts before play
// goes on. Without an owner, or once the owner's window is gone, events go
// nowhere.
#include "media/view/LMultimedia.h"
#include "platform/core/WinTypes.h"

namespace editor {

class CMovieObject : public LMultimedia {
public:
    CMovieObject();
    ~CMovieObject() override;

    void SetOwner(platform::HWND owner) { m_owner = owner; }
    platform::HWND GetOwner() const { return m_owner; }

protected:
    int EventCallback(int code) override;

private:
    platform::HWND m_owner = 0;
};

}  // namespace editor
