#pragma once
// The small modal dialog of Save All that asks for the base name of the
// numbered files: an edit field "FileName" with OK and Cancel.
#include <string>

#include "platform/core/Dialog.h"
#include "platform/core/Window.h"

class CFileNameDlg : public platform::Dialog {
public:
    // parent: the owner (may be null). Run it with DoModal.
    explicit CFileNameDlg(platform::Window* parent = nullptr);
    // Destroys the window if it is still open.
    ~CFileNameDlg() override;

    // The entered text: empty at the start, taken over from the edit field by OK.
    std::string m_strFileName;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};
