#pragma once
// The vocabulary of message boxes and the common file dialogs, with the
// Windows values, so the programs can pass their flags through unchanged.
#include <string>
#include <vector>

#include "platform/core/Messages.h"
#include "platform/core/WinTypes.h"

namespace platform {

// Message box buttons (low four bits of the type).
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_TYPEMASK = 0x000F;
// Icons.
constexpr UINT MB_ICONERROR = 0x0010;
constexpr UINT MB_ICONHAND = MB_ICONERROR;
constexpr UINT MB_ICONSTOP = MB_ICONERROR;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONWARNING = 0x0030;
constexpr UINT MB_ICONEXCLAMATION = MB_ICONWARNING;
constexpr UINT MB_ICONINFORMATION = 0x0040;
constexpr UINT MB_ICONASTERISK = MB_ICONINFORMATION;
constexpr UINT MB_ICONMASK = 0x00F0;
// Which button has the focus at first.
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_DEFMASK = 0x0F00;

// Message box results. 0 means the box could not be shown.
// IDOK and IDCANCEL come from the message table.
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// File dialog flags honoured by our dialogs; others are accepted and ignored.
constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

// One open or save dialog, in the shape MFC's file dialog is set up.
struct FileDialogRequest {
    bool open = true;         // false: a save dialog
    std::string defaultExt;   // without the dot ("jpg"); empty: none is added
    std::string fileName;     // the name proposed in the name box, may be a full path
    // "JPEG (*.jpg)|*.jpg|BMP (*.bmp)|*.bmp||": description and pattern pairs,
    // several patterns joined by ';'.
    std::string filter;
    int filterIndex = 1;      // the filter selected at first, 1-based
    std::string initialDir;
    DWORD flags = 0;          // OFN_* values
    HWND owner = 0;
    std::string title;        // empty: "Open" or "Save As"
};

struct FileDialogResult {
    bool ok = false;                 // false: cancelled or failed; paths is then empty
    std::vector<std::string> paths;  // one path, or several with OFN_ALLOWMULTISELECT
    int filterIndex = 1;             // the filter selected at the end, 1-based
    friend bool operator==(const FileDialogResult&, const FileDialogResult&) = default;
};

}  // namespace platform

namespace platform {

// The answer of a box of this type closed without pressing a button (Escape):
// IDCANCEL where the box has Cancel, else IDOK for MB_OK, IDNO for MB_YESNO and
// IDABORT for MB_ABORTRETRYIGNORE. Types above MB_RETRYCANCEL count as MB_OK.
constexpr int DismissAnswer(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDOK;
    }
}

// Whether a box of this type has a button giving that answer.
constexpr bool IsAnswerOf(UINT type, int answer) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return answer == IDOK || answer == IDCANCEL;
    case MB_ABORTRETRYIGNORE: return answer == IDABORT || answer == IDRETRY || answer == IDIGNORE;
    case MB_YESNOCANCEL: return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    case MB_YESNO: return answer == IDYES || answer == IDNO;
    case MB_RETRYCANCEL: return answer == IDRETRY || answer == IDCANCEL;
    default: return answer == IDOK;
    }
}

}  // namespace platform
