#pragma once
// The address dialog: the user types a peer's address. "추가" (or Enter)
// takes the text and ends with IDOK; "취소", the close button and Escape end
// with IDCANCEL. The text is taken as typed: the share page checks it.
// Dragged by its body. Modal, user-interface thread.
#include <array>
#include <string>

#include "editor/pagehost/SkinButtonSetup.h"
#include "platform/resources/ResourcePack.h"
#include "toolkit/SkinButton.h"
#include "toolkit/SkinDialog.h"

class CAddressDlg : public CSkinDialog {
public:
    // skin: the KvRes2 pack, not owned, may be null.
    explicit CAddressDlg(const platform::ResourcePack* skin, platform::Window* parent = nullptr);
    ~CAddressDlg() override;

    // The typed text, once the dialog ended with IDOK.
    const std::string& Address() const { return m_strAddress; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    const platform::ResourcePack* m_pSkin;
    std::string m_strAddress;
    std::array<CSkinButton, 3> m_buttons;
    std::array<SkinButtonLooks, 3> m_looks;
};
