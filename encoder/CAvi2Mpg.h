#pragma once
// The encoder the converter program drives: one AVI in, one MPEG program
// stream out beside it, with the progress reported to a window as
// WM_ENCODE_TOTAL (wParam: AVI video frames in all) and WM_ENCODE_PROGRESS
// (wParam: AVI video frames encoded so far). The counts are in the AVI's own
// frames whatever the output frame rate, so they match the recording.
//
// Build, SetHWnd and destroy the object on the user-interface thread (the
// thread of the window); MakeMpgFromAvi runs on a worker thread. The
// messages are posted from the worker and delivered on the user-interface
// thread, in order, through its event loop: the total first, then every
// count. A window gone by then misses them.
#include <atomic>
#include <string>

#include "encoder/AviToMpeg.h"
#include "platform/core/WinTypes.h"

class CAvi2Mpg {
public:
    CAvi2Mpg();
    ~CAvi2Mpg();
    CAvi2Mpg(const CAvi2Mpg&) = delete;
    CAvi2Mpg& operator=(const CAvi2Mpg&) = delete;

    // The window that receives the progress messages (0: none), taken when a
    // conversion starts. A window that is gone by the time a message is
    // delivered just misses it. User-interface thread.
    void SetHWnd(platform::HWND hwnd);

    // Converts the AVI at aviPath (see encoder::AviToMpeg for the output's
    // name, formats and guarantees). Returns 0 and the output's path in
    // result on success; a non-zero encoder::EncodeResult on failure, with
    // result unchanged and no output file left. Blocks until done; call it
    // on a worker thread (at most one at a time per object) while the
    // user-interface thread runs its event loop.
    int MakeMpgFromAvi(const char* aviPath, std::string& result);

    // Asks a running conversion to stop (it returns non-zero within a frame
    // and removes its partial output). Final: later conversions of this
    // object return at once. Any thread.
    void Cancel() { m_cancel.store(true); }

private:
    std::atomic<platform::HWND> m_hWnd{0};
    std::atomic<bool> m_cancel{false};
};
