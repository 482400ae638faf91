#include "CFileNameDlg.h"

#include "AlbumTemplates.h"

CFileNameDlg::CFileNameDlg(platform::Window* parent) : platform::Dialog(kFileNameTemplate, parent) {}
CFileNameDlg::~CFileNameDlg() { DestroyWindow(); }
bool CFileNameDlg::OnInitDialog() { return true; }
void CFileNameDlg::OnOK() { platform::Dialog::OnOK(); }
