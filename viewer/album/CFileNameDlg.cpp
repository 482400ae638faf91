#include "CFileNameDlg.h"

#include "AlbumTemplates.h"

CFileNameDlg::CFileNameDlg(platform::Window* parent) : platform::Dialog(kFileNameTemplate, parent) {}

CFileNameDlg::~CFileNameDlg() { DestroyWindow(); }

bool CFileNameDlg::OnInitDialog() {
    if (platform::Window* edit = GetDlgItem(IDC_FILENAME_EDIT)) edit->SetWindowText(m_strFileName);
    return true;
}

void CFileNameDlg::OnOK() {
    if (const platform::Window* edit = GetDlgItem(IDC_FILENAME_EDIT)) m_strFileName = edit->GetWindowText();
    EndDialog(platform::IDOK);
}
