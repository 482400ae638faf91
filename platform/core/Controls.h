#pragma once
// The standard controls that dialog templates name by class ("STATIC",
// "SCROLLBAR", "EDIT", "BUTTON", "COMBOBOX", "msctls_progress32", "SysTreeView32",
// "SysListView32"), their styles, and the
// default handling of the messages they understand. More classes can be
// registered by the layers above.
#include <functional>
#include <string_view>

#include <QString>

#include "Bitmap.h"
#include "WinTypes.h"

class QWidget;

namespace platform {

// Window styles.
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
// Extended window styles (Window::CreateEx).
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;
// Static control styles.
inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD SS_RIGHT = 0x0002;
inline constexpr DWORD SS_BITMAP = 0x000E;
inline constexpr DWORD SS_TYPEMASK = 0x001F;
inline constexpr DWORD SS_NOTIFY = 0x0100;
// Scroll bar styles.
inline constexpr DWORD SBS_HORZ = 0x0000;
inline constexpr DWORD SBS_VERT = 0x0001;
// Edit styles.
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD ES_WANTRETURN = 0x1000;  // a multi-line edit takes Enter as a new line
inline constexpr DWORD ES_NUMBER = 0x2000;
// Button styles.
inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
inline constexpr DWORD BS_TYPEMASK = 0x000F;
// Combo box styles.
inline constexpr DWORD CBS_DROPDOWN = 0x0002;      // a list under a box the user can type into
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;  // a list under a box that only shows the choice
inline constexpr DWORD WS_VSCROLL = 0x00200000;

// Notification codes carried in the high word of WM_COMMAND's wParam.
inline constexpr int BN_CLICKED = 0;
inline constexpr int EN_CHANGE = 0x0300;
inline constexpr int CBN_SELCHANGE = 1;  // the user picked another row

// Progress bar messages.
inline constexpr UINT PBM_SETRANGE = 0x0401;
inline constexpr UINT PBM_SETPOS = 0x0402;
inline constexpr UINT PBM_SETRANGE32 = 0x0406;
inline constexpr UINT PBM_GETPOS = 0x0408;
// Edit messages.
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
// Button messages.
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
// Combo box messages. CB_ADDSTRING's lParam is a const char* (UTF-8); a
// CB_SETCURSEL outside the rows clears the choice, and sends no CBN_SELCHANGE.
inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr LRESULT CB_ERR = -1;

// Makes the control's widget under parent; nullptr for an unknown class.
using ControlFactory = std::function<QWidget*(QWidget* parent, DWORD style, const QString& text)>;
void RegisterControlClass(std::string_view className, ControlFactory factory);
QWidget* CreateControl(std::string_view className, QWidget* parent, DWORD style, const QString& text);

// The default handling of control messages; false when the widget is not a
// control that knows the message.
bool ControlDefault(QWidget* widget, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
// Caption-like text of controls; false for widgets whose text is their title.
bool SetControlText(QWidget* widget, const QString& text);
bool GetControlText(const QWidget* widget, QString& text);
// Whether Enter belongs to the control (a multi-line edit with ES_WANTRETURN)
// rather than to its dialog.
bool WantsReturn(const QWidget* widget);

}  // namespace platform
