#include "viewer/menu/SkinPopupMenu.h"

#include "platform/core/Input.h"
#include "platform/core/ModalLoop.h"
#include "platform/core/SystemMetrics.h"
#include "platform/resources/ResourceModule.h"
#include "viewer/menu/PopupMenuLayout.h"
#include "viewer/menu/PopupMenuPainter.h"
#include "viewer/menu/SkinPopupWnd.h"

namespace {

// Rounded a * b / c, as MulDiv computes it.
int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const long long product = static_cast<long long>(a) * b;
    const long long half = (c > 0 ? c : -c) / 2;
    const long long rounded = ((product < 0) != (c < 0)) ? (product - half) / c : (product + half) / c;
    return static_cast<int>(rounded);
}

}  // namespace

struct CSkinPopupMenu::Impl {
    explicit Impl(CSkinPopupMenu& menu) : owner(menu) {}

    bool Procedure(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam, platform::LRESULT& result);
    void OnMouseMove(platform::POINT p);
    bool CloseIfOutside(platform::POINT p);
    void OnButtonUp(platform::POINT p, bool& downAtOpen);
    void Choose(int index);
    void Close();

    CSkinPopupMenu& owner;
    const platform::ResourcePack* instance = nullptr;  // not owned
    int iconStripId = -1;
    CPopupMenuPainter painter;

    int captureState = 0;  // 0 closed, 2 open with the mouse held
    platform::SIZE size;
    int hotIndex = -1;
    int result = 0;
    bool leftDownAtOpen = false;
    bool rightDownAtOpen = false;
    std::unique_ptr<CSkinPopupWnd> window;
    // Cleared when the object goes, so a Show still on the stack knows.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

bool CSkinPopupMenu::Impl::Procedure(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam,
                                     platform::LRESULT& lresult) {
    const platform::POINT p{platform::GET_X_LPARAM(lParam), platform::GET_Y_LPARAM(lParam)};
    switch (message) {
    case platform::WM_ERASEBKGND:
        if (auto* dc = reinterpret_cast<platform::DeviceContext*>(wParam)) {
            painter.EraseBackground(*dc, window->GetClientRect());
        }
        lresult = 1;
        return true;
    case platform::WM_PAINT:
        if (auto* dc = reinterpret_cast<platform::DeviceContext*>(wParam)) {
            for (std::size_t i = 0; i < owner.m_items.size(); ++i) {
                painter.DrawItem(*dc, owner.m_items[i], size.cx, static_cast<int>(i) == hotIndex);
            }
        }
        break;
    case platform::WM_MOUSEMOVE: OnMouseMove(p); break;
    case platform::WM_LBUTTONDOWN:
    case platform::WM_RBUTTONDOWN: CloseIfOutside(p); break;
    case platform::WM_LBUTTONUP: OnButtonUp(p, leftDownAtOpen); break;
    case platform::WM_RBUTTONUP: OnButtonUp(p, rightDownAtOpen); break;
    case platform::WM_CHAR: Choose(popup_menu::ItemForCharacter(owner.m_items, static_cast<char32_t>(wParam))); break;
    case platform::WM_DESTROY:
        if (window) window->ReleaseInput();
        captureState = 0;
        break;
    default: break;
    }
    return false;
}

void CSkinPopupMenu::Impl::OnMouseMove(platform::POINT p) {
    if (!window || !window->GetSafeHwnd()) return;
    const int hit = popup_menu::HitTest(owner.m_items, window->GetClientRect(), p);
    if (hit != hotIndex) {
        hotIndex = hit;
        window->Invalidate();  // the old and the new hot rows are drawn again
    }
}

bool CSkinPopupMenu::Impl::CloseIfOutside(platform::POINT p) {
    if (!window || !popup_menu::IsOutside(window->GetClientRect(), p)) return false;
    hotIndex = -1;
    result = 0;
    Close();
    return true;
}

void CSkinPopupMenu::Impl::OnButtonUp(platform::POINT p, bool& downAtOpen) {
    if (downAtOpen) {
        // The release of the press that opened the menu.
        downAtOpen = false;
        return;
    }
    if (CloseIfOutside(p)) return;
    // Where the window appeared under a still mouse no move was seen yet:
    // the release point counts as the mouse's position.
    OnMouseMove(p);
    Choose(hotIndex);
}

void CSkinPopupMenu::Impl::Choose(int index) {
    if (index < 0 || index >= static_cast<int>(owner.m_items.size())) return;
    const int id = owner.m_items[static_cast<std::size_t>(index)].id;
    if (id == 0) return;
    result = id;
    Close();
}

void CSkinPopupMenu::Impl::Close() {
    if (window && window->GetSafeHwnd()) window->DestroyWindow();
}

// Windows 7's standard system colours stand in for the desktop's: the menus
// look the same on every desktop theme, and callers override what they want.
CSkinPopupMenu::CSkinPopupMenu()
    : m_crBorder(platform::RGB(0, 0, 0)),              // menu text
      m_crBackground(platform::RGB(240, 240, 240)),    // menu
      m_crText(platform::RGB(0, 0, 0)),                // menu text
      m_crGreyText(platform::RGB(109, 109, 109)),      // grey text
      m_crHotText(platform::RGB(255, 255, 255)),       // highlight text
      m_crHotBackground(platform::RGB(51, 153, 255)),  // highlight
      m_crLight(platform::RGB(255, 255, 255)),         // button highlight
      m_crShadow(platform::RGB(160, 160, 160)),        // button shadow
      m_pImpl(std::make_unique<Impl>(*this)) {}

CSkinPopupMenu::~CSkinPopupMenu() {
    *m_pImpl->alive = false;
    // Destroying the window ends a Show still running; it returns 0.
    m_pImpl->Close();
}

void CSkinPopupMenu::Init(const platform::ResourcePack* instance, int iconStripId) {
    Impl& d = *m_pImpl;
    d.instance = instance;
    d.iconStripId = iconStripId;
    RemoveAllItems();
    const CPopupMenuPainter::Colours colours{m_crBorder,      m_crBackground,    m_crText,
                                             m_crGreyText,    m_crHotText,       m_crHotBackground,
                                             m_crIconKey,     m_crLight,         m_crShadow};
    // A negative CreateFont height: the characters' own height at the point size.
    const int pixelHeight = MulDiv(m_nPointSize, platform::GetLogPixelsY(), 72);
    platform::BitmapPtr strip = iconStripId != -1 ? platform::LoadBitmap(instance, iconStripId) : nullptr;
    d.painter = CPopupMenuPainter(colours, m_strFontFace, pixelHeight, std::move(strip));
}

void CSkinPopupMenu::AddItem(int flags, std::string_view text, int id, int icon) {
    m_items.push_back(Item{0, 0, flags, std::string(text), id, icon});
}

bool CSkinPopupMenu::SetItemFlags(int id, int flags) {
    for (auto& item : m_items) {
        if (item.id == id) {
            item.flags = flags;
            if (m_pImpl->window) m_pImpl->window->Invalidate();
            return true;
        }
    }
    return false;
}

bool CSkinPopupMenu::SetItemIcon(int id, int icon) {
    for (auto& item : m_items) {
        if (item.id == id) {
            item.icon = icon;
            if (m_pImpl->window) m_pImpl->window->Invalidate();
            return true;
        }
    }
    return false;
}

void CSkinPopupMenu::RemoveAllItems() {
    // An open menu keeps no highlight on a row that is gone.
    m_pImpl->hotIndex = -1;
    m_items.clear();
    if (m_pImpl->window) m_pImpl->window->Invalidate();
}

int CSkinPopupMenu::Show(int x, int y) {
    Impl& d = *m_pImpl;
    if (d.window && d.window->GetSafeHwnd()) return 0;  // already open: a second run would share its window
    d.window.reset();

    d.size = popup_menu::LayoutItems(m_items, [&d](const Item& item) { return d.painter.TextWidth(item); });
    d.hotIndex = -1;
    d.result = 0;
    const platform::POINT at = popup_menu::ClampToWorkArea({x, y}, d.size, platform::GetWorkArea());

    d.window = std::make_unique<CSkinPopupWnd>(
        [&d](platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam, platform::LRESULT& result) {
            return d.Procedure(message, wParam, lParam, result);
        });
    if (!d.window->Open(platform::RECT{at.x, at.y, at.x + d.size.cx, at.y + d.size.cy})) {
        d.window.reset();
        return 0;
    }
    d.captureState = 2;
    d.leftDownAtOpen = platform::GetAsyncKeyState(platform::VK_LBUTTON) & 0x8000;
    d.rightDownAtOpen = platform::GetAsyncKeyState(platform::VK_RBUTTON) & 0x8000;

    const std::shared_ptr<bool> alive = d.alive;
    platform::RunModalLoop(d.window->GetSafeHwnd());
    if (!*alive) return 0;  // the object went while its menu was open
    // The loop also ends when the program quits: the window goes with it.
    d.Close();
    d.window.reset();
    return d.result;
}

platform::HWND CSkinPopupMenu::GetSafeHwnd() const {
    return m_pImpl->window ? m_pImpl->window->GetSafeHwnd() : 0;
}

int CSkinPopupMenu::HotIndex() const { return m_pImpl->hotIndex; }
