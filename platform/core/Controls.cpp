/*
 * Builds Qt widgets from window class names and turns control messages into calls on them.
 * CreateControl finds a factory in one shared table; the edit, button and combo box factories also
 * connect a signal to NotifyCommand, which reports to the parent with WM_COMMAND. In the other
 * direction, ControlDefault and the text functions recognise a widget by its Qt type, so they need
 * no record of which class name made it.
 */
#include "Controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>
#include <cstdint>
#include <map>
#include <string>

#include "ListViewWidget.h"
#include "ScrollBarWidget.h"
#include "StaticWidget.h"
#include "TreeViewWidget.h"
#include "Window.h"
#include "WindowTable.h"

namespace platform {

namespace {

constexpr const char* kWantReturnProperty = "kivo_wantreturn";

// Tells the control's parent window of a command, as a control does.
void NotifyCommand(QWidget* control, int code) {
    QWidget* parent = control->parentWidget();
    if (!parent) return;
    WindowTable& table = WindowTable::Get();
    const int id = control->property("kivo_id").toInt();
    // The id goes in the low word and the code in the high word: id 5 with EN_CHANGE (0x0300)
    // gives 0x03000005.
    SendMessage(table.HandleOf(parent), WM_COMMAND, MAKEWPARAM(id, code), static_cast<LPARAM>(table.HandleOf(control)));
}

// ES_NUMBER: only the digits 0-9 can be typed or pasted. Text set by the
// program (WM_SETTEXT) is taken as it is, as the window system does.
class DigitsOnly : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        for (const QChar c : input) {
            // Invalid makes QLineEdit refuse the whole edit, so pasting "12a" inserts nothing.
            // Empty input passes the loop and is acceptable, so the field can be cleared.
            if (c < u'0' || c > u'9') return Invalid;
        }
        return Acceptable;
    }
};

QWidget* MakeStatic(QWidget* parent, DWORD style, const QString& text) { return new StaticWidget(parent, style, text); }

QWidget* MakeScrollBar(QWidget* parent, DWORD style, const QString&) { return new ScrollBarWidget(parent, style); }

QWidget* MakeEdit(QWidget* parent, DWORD style, const QString& text) {
    if (style & ES_MULTILINE) {
        auto* edit = new QPlainTextEdit(text, parent);
        edit->setReadOnly(style & ES_READONLY);
        edit->setProperty(kWantReturnProperty, (style & ES_WANTRETURN) != 0);
        // Connected after the constructor has set the first text, so creating the control sends no
        // EN_CHANGE. Later changes send it, whether typed or made by the program through
        // SetControlText.
        QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit] { NotifyCommand(edit, EN_CHANGE); });
        return edit;
    }
    auto* edit = new QLineEdit(text, parent);
    edit->setReadOnly(style & ES_READONLY);
    // The edit is the validator's parent and deletes it.
    if (style & ES_NUMBER) edit->setValidator(new DigitsOnly(edit));
    edit->setFrame(false);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { NotifyCommand(edit, EN_CHANGE); });
    return edit;
}

QWidget* MakeButton(QWidget* parent, DWORD style, const QString& text) {
    QAbstractButton* button = nullptr;
    // The type is a number in the low four bits, not a set of flags, so it is compared whole.
    // Types without a case here become push buttons.
    switch (style & BS_TYPEMASK) {
    case BS_AUTOCHECKBOX: button = new QCheckBox(text, parent); break;
    case BS_AUTORADIOBUTTON: button = new QRadioButton(text, parent); break;
    default: button = new QPushButton(text, parent); break;
    }
    // clicked comes from the user or from click(), not from setChecked, so BM_SETCHECK sends no
    // BN_CLICKED.
    QObject::connect(button, &QAbstractButton::clicked, button, [button] { NotifyCommand(button, BN_CLICKED); });
    return button;
}

QWidget* MakeComboBox(QWidget* parent, DWORD style, const QString&) {
    auto* combo = new QComboBox(parent);
    // Both low bits are compared because CBS_DROPDOWNLIST (3) contains the bit of CBS_DROPDOWN
    // (2); testing that bit alone would make both kinds editable.
    combo->setEditable((style & 0x3) == CBS_DROPDOWN);
    combo->setInsertPolicy(QComboBox::NoInsert);  // typed text never becomes a row
    // activated: only a choice of the user's, as CBN_SELCHANGE.
    QObject::connect(combo, &QComboBox::activated, combo, [combo] { NotifyCommand(combo, CBN_SELCHANGE); });
    return combo;
}

QWidget* MakeProgress(QWidget* parent, DWORD, const QString&) {
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 100);  // the window system's default range
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

std::map<std::string, ControlFactory, std::less<>>& Factories() {
    // Built on the first call, so a class can be registered even during static initialisation.
    // std::less<> lets find take a string_view without building a string.
    static std::map<std::string, ControlFactory, std::less<>> factories = {
        {"STATIC", MakeStatic},     {"SCROLLBAR", MakeScrollBar},         {"EDIT", MakeEdit},
        {"BUTTON", MakeButton},     {"msctls_progress32", MakeProgress},  {"SysTreeView32", MakeTreeView},
        {"COMBOBOX", MakeComboBox}, {"SysListView32", MakeListView},
    };
    return factories;
}

}  // namespace

void RegisterControlClass(std::string_view className, ControlFactory factory) {
    // Registering a name again replaces its factory, the built-in ones included. There is no lock
    // on the table.
    Factories()[std::string(className)] = std::move(factory);
}

QWidget* CreateControl(std::string_view className, QWidget* parent, DWORD style, const QString& text) {
    // The match is case-sensitive: "STATIC" is found, "Static" is not.
    const auto it = Factories().find(className);
    return it == Factories().end() ? nullptr : it->second(parent, style, text);
}

bool ControlDefault(QWidget* widget, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Each block returns only for messages it knows; the rest fall through to the final false,
    // with result left untouched.
    if (auto* label = qobject_cast<StaticWidget*>(widget)) {
        if (message == STM_SETIMAGE && wParam == IMAGE_BITMAP) {
            result = reinterpret_cast<LRESULT>(label->SetBitmap(reinterpret_cast<HBITMAP>(lParam)));
            return true;
        }
        if (message == STM_GETIMAGE) {
            result = reinterpret_cast<LRESULT>(label->GetBitmap());
            return true;
        }
    }
    if (auto* bar = qobject_cast<QProgressBar*>(widget)) {
        switch (message) {
        // Both limits are packed in lParam, the lower one in the low word: 0x00C8000A means 10 to
        // 200. PBM_SETRANGE32 passes them separately and so allows negative or larger limits.
        case PBM_SETRANGE: bar->setRange(LOWORD(static_cast<WPARAM>(lParam)), HIWORD(static_cast<WPARAM>(lParam))); result = 0; return true;
        case PBM_SETRANGE32: bar->setRange(static_cast<int>(wParam), static_cast<int>(lParam)); result = 0; return true;
        // The old position is the answer, so it is read before the new one is set.
        case PBM_SETPOS: result = bar->value(); bar->setValue(static_cast<int>(wParam)); return true;
        case PBM_GETPOS: result = bar->value(); return true;
        default: break;
        }
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if (message == BM_GETCHECK) { result = button->isChecked() ? 1 : 0; return true; }
        // A plain push button is not checkable, so this leaves it unchanged and BM_GETCHECK
        // answers 0.
        if (message == BM_SETCHECK) { button->setChecked(wParam != 0); result = 0; return true; }
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        switch (message) {
        case CB_ADDSTRING:
            combo->addItem(QString::fromUtf8(reinterpret_cast<const char*>(lParam)));
            // addItem appends, so the new row is the last one.
            result = combo->count() - 1;
            return true;
        case CB_GETCOUNT: result = combo->count(); return true;
        case CB_GETCURSEL: result = combo->currentIndex() < 0 ? CB_ERR : combo->currentIndex(); return true;
        case CB_RESETCONTENT: combo->clear(); result = 0; return true;
        case CB_SETCURSEL: {
            // wParam is unsigned; going through intptr_t brings a caller's -1 back as -1, which
            // then counts as outside the rows.
            const int row = static_cast<int>(static_cast<std::intptr_t>(wParam));
            const bool inside = row >= 0 && row < combo->count();
            combo->setCurrentIndex(inside ? row : -1);
            // Clearing the choice on purpose with -1 therefore also answers CB_ERR.
            result = inside ? row : CB_ERR;
            return true;
        }
        default: break;
        }
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        if (message == EM_SETREADONLY) { edit->setReadOnly(wParam != 0); result = 1; return true; }
        // A limit of 0 restores 32767, QLineEdit's own default. Text already longer than the new
        // limit is cut.
        if (message == EM_LIMITTEXT) { edit->setMaxLength(wParam ? static_cast<int>(wParam) : 32767); result = 0; return true; }
    }
    return false;
}

bool SetControlText(QWidget* widget, const QString& text) {
    // The casts return null for other types, so the first match decides. A line edit emits
    // textChanged only when the text differs, so setting the same text again sends no EN_CHANGE.
    if (auto* label = qobject_cast<StaticWidget*>(widget)) { label->SetText(text); return true; }
    if (auto* line = qobject_cast<QLineEdit*>(widget)) { line->setText(text); return true; }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) { plain->setPlainText(text); return true; }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) { button->setText(text); return true; }
    return false;
}

// Only multi-line edits carry the property; for others it reads as an invalid QVariant, which
// converts to false.
bool WantsReturn(const QWidget* widget) { return widget && widget->property(kWantReturnProperty).toBool(); }

// On false, text keeps what the caller put in it.
bool GetControlText(const QWidget* widget, QString& text) {
    if (auto* label = qobject_cast<const StaticWidget*>(widget)) { text = label->Text(); return true; }
    if (auto* line = qobject_cast<const QLineEdit*>(widget)) { text = line->text(); return true; }
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) { text = plain->toPlainText(); return true; }
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) { text = button->text(); return true; }
    return false;
}

}  // namespace platform
