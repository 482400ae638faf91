#include "editor/movie/CMovieObject.h"

#include "platform/core/Window.h"
#include "toolkit/KivoMessages.h"

namespace editor {

CMovieObject::CMovieObject() {
    EnableCallBack(true);
    EnableEventCallback(true);
}

// The pages own their movie object: going away, it stops and frees its
// movie so no event arrives for a page that no longer exists.
CMovieObject::~CMovieObject() { Free(); }

int CMovieObject::EventCallback(int code) {
    if (m_owner && platform::IsWindow(m_owner))
        platform::SendMessage(m_owner, WM_MOVIE_EVENT, static_cast<platform::WPARAM>(code), 0);
    return 1;
}

}  // namespace editor
