#pragma once
// What the dialog tests share: the KvRes2 pack from the build's Bin folder
// and a click as the user makes it.
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "platform/core/Window.h"
#include "platform/resources/ResourceModule.h"

namespace editor::test {

inline platform::ResourceModule LoadSkin() {
    const char* bin = std::getenv("KIVO_BIN_DIR");
    return platform::LoadLibrary(std::string(bin ? bin : "") + "/KvRes2.kvpack");
}

// Move, press and release at the middle of the window.
inline void Click(platform::Window& window) {
    QWidget* widget = window.Widget();
    const QPoint at = widget->rect().center();
    QTest::mouseMove(widget, at);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
}

}  // namespace editor::test
