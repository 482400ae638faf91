#pragma once
// The widget of a static control: a text, or with SS_BITMAP a bitmap that the
// control sizes itself to. Without SS_NOTIFY it lets the mouse through to
// the window beneath, as a static control does.
#include <QPixmap>
#include <QWidget>

#include "Bitmap.h"
#include "WinTypes.h"

namespace platform {

class StaticWidget : public QWidget {
    Q_OBJECT
public:
    StaticWidget(QWidget* parent, DWORD style, const QString& text);

    // Shows a copy of the bitmap (nullptr shows nothing); returns the handle
    // shown before. The control never dereferences a handle after the call.
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const { return m_handle; }
    void SetText(const QString& text);
    const QString& Text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DWORD m_style;
    QString m_text;
    HBITMAP m_handle = nullptr;
    QPixmap m_pixmap;
};

}  // namespace platform
