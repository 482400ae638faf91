#include "viewer/menu/SkinPopupMenu.h"

struct CSkinPopupMenu::Impl {};

CSkinPopupMenu::CSkinPopupMenu()
    : m_crBorder(0), m_crBackground(0xFFFFFF), m_crText(0), m_crGreyText(0x808080), m_crHotText(0xFFFFFF),
      m_crHotBackground(0x800000), m_crLight(0xFFFFFF), m_crShadow(0x808080), m_pImpl(std::make_unique<Impl>()) {}

CSkinPopupMenu::~CSkinPopupMenu() = default;

void CSkinPopupMenu::Init(const platform::ResourcePack*, int) { m_items.clear(); }

void CSkinPopupMenu::AddItem(int flags, std::string_view text, int id, int icon) {
    m_items.push_back(Item{0, 0, flags, std::string(text), id, icon});
}

bool CSkinPopupMenu::SetItemFlags(int id, int flags) {
    for (auto& item : m_items) {
        if (item.id == id) {
            item.flags = flags;
            return true;
        }
    }
    return false;
}

bool CSkinPopupMenu::SetItemIcon(int id, int icon) {
    for (auto& item : m_items) {
        if (item.id == id) {
            item.icon = icon;
            return true;
        }
    }
    return false;
}

void CSkinPopupMenu::RemoveAllItems() { m_items.clear(); }

int CSkinPopupMenu::Show(int, int) { return 0; }
