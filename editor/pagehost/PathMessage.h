#pragma once
// Messages that hand a path to a window of this program (WM_EDIT_PICTURE,
// WM_NEW_PICTURE_FOLDER): lParam points to the sender's string during the
// send. Other programs of the user can send any window message with any
// lParam, and an address from another process must never be read, so the
// receiver accepts lParam only when it is the address being handed now.
#include <string>

#include "platform/core/Window.h"

// Sends message with lParam pointing to path and returns the result.
platform::LRESULT SendPathMessage(platform::Window& target, platform::UINT message, const std::string& path);
// The path handed with the message being handled, or nullptr when lParam is
// not a path sent by SendPathMessage of this process.
const std::string* HandedPath(platform::LPARAM lParam);
