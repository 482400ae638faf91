#pragma once
// Tells a running editor that pictures were written, so that it re-reads its
// folder trees. Nothing happens when no editor runs.
#include "platform/core/Window.h"
#include "toolkit/KivoCaptions.h"
#include "toolkit/KivoMessages.h"

inline void NotifyEditorFoldersChanged() {
    if (const platform::HWND editor = platform::FindWindow(kEditorCaption)) {
        platform::SendMessage(editor, WM_FOLDERS_CHANGED, 0, 0);
    }
}
