#pragma once
// Opens a document or an address for the user (help, the home page) with the
// desktop's handler, and tells the user in a message box when it cannot: the
// handler (xdg-open, package xdg-utils) is not installed, or the handler
// could not open that target.
#include <string>

#include "platform/core/WinTypes.h"

// True when the handler started. owner: the window the message box belongs
// to (0 for none); caption: the program's message box caption.
bool OpenForUser(platform::HWND owner, const std::string& pathOrUrl, const std::string& caption);

// The texts of the two message boxes.
inline constexpr const char* kNoOpenerText =
    "문서와 웹 페이지를 여는 프로그램(xdg-open)이 설치되어 있지 않습니다.\n"
    "xdg-utils 꾸러미를 설치한 뒤 다시 시도하십시오.";
inline constexpr const char* kCannotOpenText = "다음을 열 수 없습니다:\n";
