#pragma once
// The private window messages of the programs, in one table. A number may
// mean different things in different windows (2024, 2026): the receiving
// window decides. Handlers return 0.
#include "platform/core/Messages.h"

inline constexpr platform::UINT WM_STATIC_LBUTTONUP = platform::WM_USER + 100;    // 1124: skin button click, wParam = id
inline constexpr platform::UINT WM_VIEWER_START = platform::WM_USER + 1000;       // 2024: viewer starts the capture
inline constexpr platform::UINT WM_SKIN_HSCROLL = platform::WM_USER + 1002;       // 2026: horizontal skin bar moved
inline constexpr platform::UINT WM_SKIN_VSCROLL = platform::WM_USER + 1003;       // 2027: vertical skin bar moved
inline constexpr platform::UINT WM_ENCODE_TOTAL = platform::WM_USER + 1004;       // 2028: encoder: total frames
inline constexpr platform::UINT WM_ENCODE_PROGRESS = platform::WM_USER + 1005;    // 2029: encoder: current frame
inline constexpr platform::UINT WM_FOLDERS_CHANGED = platform::WM_USER + 1007;    // 2031: re-read the folder trees
inline constexpr platform::UINT WM_SHOW_PAGE = platform::WM_USER + 1009;          // 2033: editor: select a page
inline constexpr platform::UINT WM_EDIT_PICTURE = platform::WM_USER + 1010;       // 2034: editor: open a picture
inline constexpr platform::UINT WM_NEW_PICTURE_FOLDER = platform::WM_USER + 1012; // 2036: editor: download folder made
inline constexpr platform::UINT WM_SNAPSHOT_REQUEST = platform::WM_USER + 1014;   // 2038: viewer: still picture request
inline constexpr platform::UINT WM_PREVIEW_CLOSED = platform::WM_USER + 1018;     // 2042: viewer: preview closed
inline constexpr platform::UINT WM_FRAME_READY = platform::WM_USER + 1020;        // 2044: viewer: frame ready
inline constexpr platform::UINT WM_MOVIE_EVENT = platform::WM_USER + 1100;        // 2124: movie object event
inline constexpr platform::UINT WM_DO_EFFECT = platform::WM_USER + 2000;          // 3024: effect dialog: apply at open

static_assert(WM_STATIC_LBUTTONUP == 1124 && WM_SKIN_HSCROLL == 2026 && WM_FRAME_READY == 2044 && WM_DO_EFFECT == 3024);
