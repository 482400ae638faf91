#pragma once
// A computer's editor as its user works it: the real share page on a main
// window (offscreen), which starts the computer's PeerAlbum itself. The
// benchmark's hand is real input through Qt's dispatch: the accept radio
// button, the address dialog, a click on a file row and on "파일 전송".
// The completion box is answered by script.
#include <memory>
#include <string>

#include "editor/share/CSharePage.h"
#include "platform/core/Dialog.h"
#include "platform/dialogs/ScopedDialogProvider.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/resources/ResourceModule.h"

namespace sharebench {

class PageEditor {
public:
    // skinFile: the KvRes2 pack; the page runs without it.
    explicit PageEditor(const std::string& skinFile);
    ~PageEditor();
    PageEditor(const PageEditor&) = delete;
    PageEditor& operator=(const PageEditor&) = delete;

    // Whether the page found (or started) its PeerAlbum.
    bool HasSharingProgram() const { return m_page->SharingWindow() != 0; }
    // Clicks the accept radio button: peers may connect.
    void AcceptPeers();
    // Adds address in the address dialog; true once the peer's file list shows.
    bool Connect(const std::string& address);
    // Clicks the first file row and "파일 전송"; seconds until the completion
    // box, or a negative number when it did not come.
    double FetchFirstFile();

private:
    void ClickControl(int id);

    platform::ScriptedDialogs* m_dialogs = nullptr;  // owned by m_provider
    std::unique_ptr<platform::ScopedDialogProvider> m_provider;
    platform::ResourceModule m_skin;
    std::unique_ptr<platform::Dialog> m_main;
    std::unique_ptr<CSharePage> m_page;
};

}  // namespace sharebench
