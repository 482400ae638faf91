#include "AlbumStrip.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>

#include "CFileNameDlg.h"
#include "CPictureViewDlg.h"
#include "imaging/Dib.h"
#include "imaging/ErrorCodes.h"
#include "imaging/view/LBitmapWindow.h"
#include "platform/core/SystemMetrics.h"
#include "platform/core/Window.h"
#include "toolkit/InstallFolders.h"
#include "toolkit/FailureLog.h"
#include "viewer/common/EditorNotice.h"

using namespace platform;

namespace {

// Three rows of five 63 x 48 views, row-major.
constexpr int kColumns = 5;
constexpr int kColumnX[kColumns] = {8, 78, 148, 218, 288};
constexpr int kRowY[] = {132, 187, 242};
constexpr int kViewWidth = 63;
constexpr int kViewHeight = 48;
constexpr DWORD kViewStyle = 0x10000012;

constexpr RECT kScrollBarRect{357, 131, 357 + 18, 131 + 148};
constexpr int kScrollPageStep = 5;

constexpr RECT kNoFrame{-10, -10, -10, -10};

constexpr int kSaveBits = 24;
constexpr int kSaveQuality = 30;

}  // namespace

CAlbumStrip::CAlbumStrip(Window& mainWindow, const ResourcePack* skin) : m_mainWindow(mainWindow), m_pSkin(skin) {}

CAlbumStrip::~CAlbumStrip() = default;

void CAlbumStrip::Layout() {
    if (!m_views.empty() || !m_mainWindow.GetSafeHwnd()) return;
    for (int k = 0; k < kViewCount; ++k) {
        auto view = std::make_unique<imaging::LBitmapWindow>();
        view->CreateWnd(&m_mainWindow, k, kViewStyle, kColumnX[k % kColumns], kRowY[k / kColumns], kViewWidth,
                        kViewHeight);
        m_views.push_back(std::move(view));
    }
    const int first = std::max(0, m_nLastPicture - (kViewCount - 1));
    if (m_scrollBar.SubclassDlgItem(kScrollBarId, &m_mainWindow)) {
        m_scrollBar.MoveWindow(kScrollBarRect);
        m_scrollBar.m_nPageStep = kScrollPageStep;
        m_scrollBar.SetScrollRange(0, first);
        m_scrollBar.SetScrollPos(first);
        m_scrollBar.ShowWindow(SW_SHOW);
    }
    ShowFrom(first);

    m_pPictureView = std::make_unique<CPictureViewDlg>(m_pSkin, &m_mainWindow);
    if (!m_pPictureView->Create(&m_mainWindow)) m_pPictureView.reset();
}

void CAlbumStrip::AddFrame(const unsigned char* frame, int width, int height) {
    if (!frame || width < 1 || height < 1) return;
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    if (row > std::numeric_limits<std::size_t>::max() / static_cast<std::size_t>(height)) return;
    // A DIB's rows are padded to 4 bytes; the frame's are not, so widths
    // whose rows are not already a multiple of 4 are repacked first.
    const std::size_t stride = (row + 3) / 4 * 4;
    std::vector<std::uint8_t> padded;
    std::span<const std::uint8_t> bits(frame, row * static_cast<std::size_t>(height));
    if (stride != row) {
        padded.resize(stride * static_cast<std::size_t>(height));
        for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
            std::memcpy(padded.data() + y * stride, frame + y * row, row);
        }
        bits = padded;
    }
    imaging::BITMAPINFOHEADER info;
    info.biWidth = width;
    info.biHeight = height;
    info.biBitCount = 24;
    auto picture = std::make_unique<imaging::LBitmapBase>();
    if (picture->ConvertFromDIB(info, bits) != imaging::kSuccess) return;
    Add(std::move(picture));
}

void CAlbumStrip::Add(std::unique_ptr<imaging::LBitmapBase> picture) {
    if (!picture) return;
    m_nLastPicture = static_cast<int>(m_pictures.size());
    m_pictures.push_back(std::move(picture));
    if (m_views.empty()) return;
    if (m_nLastPicture < kViewCount) {
        ShowInView(m_nLastPicture, *m_pictures.back());
        return;
    }
    const int first = m_nLastPicture - (kViewCount - 1);
    ShowFrom(first);
    m_scrollBar.SetScrollRange(0, first);
    m_scrollBar.SetScrollPos(first);
}

void CAlbumStrip::OnScroll() { ShowFrom(FirstShown()); }

int CAlbumStrip::FirstShown() const {
    return m_scrollBar.GetSafeHwnd() ? m_scrollBar.GetScrollPos() : 0;
}

const imaging::LBitmapBase* CAlbumStrip::Picture(int index) const {
    if (index < 0 || index >= PictureCount()) return nullptr;
    return m_pictures[static_cast<std::size_t>(index)].get();
}

imaging::LBitmapWindow* CAlbumStrip::View(int k) const {
    if (k < 0 || k >= static_cast<int>(m_views.size())) return nullptr;
    return m_views[static_cast<std::size_t>(k)].get();
}

void CAlbumStrip::ShowInView(int k, const imaging::LBitmapBase& picture) {
    imaging::LBitmapWindow& view = *m_views[static_cast<std::size_t>(k)];
    view.Copy(picture);
    view.SetZoomMode(imaging::kZoomFit, true);
}

void CAlbumStrip::ShowFrom(int first) {
    if (m_views.empty()) return;
    first = std::max(first, 0);
    // Views past the end of the album keep what they showed.
    for (int k = 0; k < kViewCount && first + k < PictureCount(); ++k) {
        ShowInView(k, *m_pictures[static_cast<std::size_t>(first + k)]);
    }
    // The main window repaints whole, which covers the old and the new frame.
    m_rcSelection = m_nSelected >= first && m_nSelected < first + kViewCount ? FrameAround(m_nSelected - first)
                                                                             : kNoFrame;
    m_mainWindow.Invalidate();
}

RECT CAlbumStrip::FrameAround(int k) const {
    const Window* view = Window::FromHandle(m_views[static_cast<std::size_t>(k)]->GetBitmapWnd());
    if (!view) return kNoFrame;
    const RECT viewRect = view->GetWindowRect();
    const RECT mainRect = m_mainWindow.GetWindowRect();
    // The view's rectangle in the main window's client coordinates.
    const int left = viewRect.left - mainRect.left - GetSystemMetrics(SM_CXDLGFRAME);
    const int top = viewRect.top - mainRect.top - GetSystemMetrics(SM_CYDLGFRAME) - GetSystemMetrics(SM_CYCAPTION);
    const int right = left + viewRect.Width();
    const int bottom = top + viewRect.Height();
    return RECT{left - 2, top - 2, right, bottom};
}

void CAlbumStrip::SetSelectionFrame(const RECT& frame) {
    m_rcSelection = frame;
    if (m_mainWindow.GetSafeHwnd()) m_mainWindow.Invalidate();
}

void CAlbumStrip::Select(int k) {
    // No test that a picture is there: an empty view can be framed too.
    m_nSelected = FirstShown() + k;
    m_rcSelection = FrameAround(k);
    m_mainWindow.Invalidate();
    m_mainWindow.UpdateWindow();
}

void CAlbumStrip::Open(int k) {
    const int index = FirstShown() + k;
    if (index > m_nLastPicture || !m_pPictureView) return;
    m_pPictureView->ShowPicture(*m_pictures[static_cast<std::size_t>(index)], "Kivo" + std::to_string(index),
                                m_mainWindow.GetWindowRect());
}

int CAlbumStrip::ViewFromHandle(HWND hwnd) const {
    if (!hwnd) return -1;
    for (int k = 0; k < static_cast<int>(m_views.size()); ++k) {
        if (m_views[static_cast<std::size_t>(k)]->GetBitmapWnd() == hwnd) return k;
    }
    return -1;
}

void CAlbumStrip::PreTranslateMessage(const MSG& msg) {
    if (msg.message != WM_LBUTTONDOWN && msg.message != WM_LBUTTONDBLCLK) return;
    const int k = ViewFromHandle(msg.hwnd);
    if (k < 0) return;
    if (msg.message == WM_LBUTTONDOWN) {
        Select(k);
    } else {
        Open(k);
    }
}

void CAlbumStrip::SaveAll() {
    CFileNameDlg dialog(&m_mainWindow);
    if (dialog.DoModal() != IDOK) return;
    SaveAllAs(dialog.m_strFileName);
}

void CAlbumStrip::SaveAllAs(const std::string& name) {
    m_mainWindow.SetCursor(Cursor::Wait);
    const std::string base = GetPicturesFolder() + "/" + name;
    for (std::size_t i = 0; i < m_pictures.size(); ++i) {
        const std::string file = base + std::to_string(i) + ".jpg";
        toolkit::LogPictureFailure("saving " + file, m_pictures[i]->Save(file, imaging::kFileJpeg, kSaveBits, kSaveQuality));
    }
    m_mainWindow.SetCursor(Cursor::Arrow);
    NotifyEditorFoldersChanged();
}

void CAlbumStrip::Clear() {
    for (auto& view : m_views) view->Free();
    m_pictures.clear();
    m_nLastPicture = -1;
    if (m_scrollBar.GetSafeHwnd()) {
        m_scrollBar.SetScrollRange(0, 0);
        m_scrollBar.SetScrollPos(0);
    }
}
