// The reference side of bench_startup: the least a Qt 6 Widgets program does
// to put a shaped, frameless, bitmap-painted window on the screen. It paints
// a picture, clipped by a mask with rounded corners and a hole, as the
// skinned programs do with their skins; its size is the compared program's
// main window's (the X server's work to show a window grows with its area),
// the viewer's when none is given.
//
//   bench_startup_minimal [WIDTH HEIGHT]
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kCorner = 24;

class ShapedWindow : public QWidget {
public:
    ShapedWindow(int pictureWidth, int pictureHeight)
        : QWidget(nullptr, Qt::FramelessWindowHint), m_picture(pictureWidth, pictureHeight, QImage::Format_RGB32) {
        // A picture with many colours, so that a half-drawn window cannot pass for a drawn one.
        for (int y = 0; y < pictureHeight; ++y) {
            auto* row = reinterpret_cast<QRgb*>(m_picture.scanLine(y));
            for (int x = 0; x < pictureWidth; ++x) row[x] = qRgb(40 + x * 200 / pictureWidth, 60 + y * 180 / pictureHeight, (x ^ y) & 0xFF);
        }
        setWindowTitle(QStringLiteral("KivoStartupReference"));
        setFixedSize(pictureWidth, pictureHeight);
        QRegion shape(0, kCorner, pictureWidth, pictureHeight - 2 * kCorner);
        shape += QRegion(kCorner, 0, pictureWidth - 2 * kCorner, pictureHeight);
        for (const QPoint corner : {QPoint(0, 0), QPoint(pictureWidth - 2 * kCorner, 0), QPoint(0, pictureHeight - 2 * kCorner),
                                    QPoint(pictureWidth - 2 * kCorner, pictureHeight - 2 * kCorner)})
            shape += QRegion(QRect(corner, QSize(2 * kCorner, 2 * kCorner)), QRegion::Ellipse);
        shape -= QRegion(QRect(pictureWidth - 80, pictureHeight - 80, 40, 40), QRegion::Ellipse);
        setMask(shape);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, m_picture);
    }

private:
    QImage m_picture;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool sized = argc == 3;
    const int width = sized ? std::clamp(std::atoi(argv[1]), 4 * kCorner, 4096) : 384;
    const int height = sized ? std::clamp(std::atoi(argv[2]), 4 * kCorner, 4096) : 336;
    ShapedWindow window(width, height);
    window.show();
    return QApplication::exec();
}
