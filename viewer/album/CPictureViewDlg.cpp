#include "CPictureViewDlg.h"

#include "AlbumTemplates.h"

CPictureViewDlg::CPictureViewDlg(const platform::ResourcePack* skin, platform::Window* parent)
    : platform::Dialog(kPictureViewTemplate, parent), m_pSkin(skin) {}
CPictureViewDlg::~CPictureViewDlg() { DestroyWindow(); }
void CPictureViewDlg::ShowPicture(const imaging::LBitmapBase&, const std::string&, const platform::RECT&) {}
void CPictureViewDlg::Save() {}
std::string CPictureViewDlg::SavePath(const std::string& path, int) { return path; }
bool CPictureViewDlg::OnInitDialog() { return true; }
platform::LRESULT CPictureViewDlg::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) {
    return platform::Dialog::WindowProc(message, wParam, lParam);
}
void CPictureViewDlg::OnStaticLButtonUp(int) {}
void CPictureViewDlg::PaintBackground(platform::WPARAM) {}
