#include "OpenForUser.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/shell/Shell.h"

bool OpenForUser(platform::HWND owner, const std::string& pathOrUrl, const std::string& caption) {
    using namespace platform;
    if (!ShellCanOpen()) {
        MessageBox(owner, kNoOpenerText, caption, MB_OK | MB_ICONWARNING);
        return false;
    }
    if (ShellOpen(pathOrUrl)) return true;
    MessageBox(owner, kCannotOpenText + pathOrUrl, caption, MB_OK | MB_ICONWARNING);
    return false;
}
