#include "KivoLook.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace {

using namespace kivo::look;

QPalette KivoPalette() {
    QPalette p;
    const auto set = [&p](QPalette::ColorRole role, QRgb color) { p.setColor(role, QColor::fromRgb(color)); };
    set(QPalette::Window, kWindow);
    set(QPalette::WindowText, kText);
    set(QPalette::Base, kBase);
    set(QPalette::AlternateBase, kAlternateBase);
    set(QPalette::Text, kText);
    set(QPalette::PlaceholderText, kTextDim);
    set(QPalette::Button, kButton);
    set(QPalette::ButtonText, kText);
    set(QPalette::BrightText, kAccentLight);
    set(QPalette::Highlight, kAccent);
    set(QPalette::HighlightedText, kTextOnAccent);
    set(QPalette::ToolTipBase, kBase);
    set(QPalette::ToolTipText, kText);
    set(QPalette::Link, kAccentLight);
    set(QPalette::LinkVisited, kAccent);
    set(QPalette::Light, kLight);
    set(QPalette::Midlight, kButton);
    set(QPalette::Mid, kMid);
    set(QPalette::Dark, kDark);
    set(QPalette::Shadow, kShadow);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, QColor::fromRgb(kTextDisabled));
    }
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor::fromRgb(kLight));
    p.setColor(QPalette::Disabled, QPalette::Base, QColor::fromRgb(kWindow));
    return p;
}

// Fusion with two changes: a scroll bar's groove is the dark base colour, so
// the thumb (drawn in the scroll bars' own light button colour) stands out;
// Fusion shades the groove from the button colour, as light as the thumb.
// And the buttons of dialog button boxes carry no icons: the desktop's stock
// icons are black glyphs drawn for light buttons and vanish on dark ones.
class KivoStyle : public QProxyStyle {
public:
    KivoStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar || !(bar->subControls & SC_ScrollBarGroove)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        painter->fillRect(bar->rect, QColor::fromRgb(kBase));
        QStyleOptionSlider rest(*bar);
        rest.subControls &= ~(SC_ScrollBarGroove | SC_ScrollBarAddPage | SC_ScrollBarSubPage);
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);
    }
};

}  // namespace

void ApplyKivoLook(QApplication& app) {
    // Fusion draws every control, progress and selection included, from the
    // palette alone: no style sheet, so colours a window gives a control stay.
    app.setStyle(new KivoStyle);  // the application owns its style
    const QPalette palette = KivoPalette();
    app.setPalette(palette);
    // A scroll bar's thumb must stand out from its groove at a glance.
    QPalette scroll = palette;
    scroll.setColor(QPalette::Button, QColor::fromRgb(kScrollThumb));
    app.setPalette(scroll, "QScrollBar");
    QFont font(QString::fromLatin1(kFontFamily), kFontPoints);
    font.setStyleStrategy(QFont::PreferAntialias);
    app.setFont(font);
}
