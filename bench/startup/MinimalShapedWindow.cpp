// The reference side of bench_startup: the least a Qt 6 Widgets program does
// to put a shaped, frameless, bitmap-painted window on the screen. It paints
// a picture of the viewer's main window size, clipped by a mask with rounded
// corners and a hole, as the skinned programs do with their skins.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>

namespace {

constexpr int kWidth = 384;
constexpr int kHeight = 336;
constexpr int kCorner = 24;

class ShapedWindow : public QWidget {
public:
    ShapedWindow() : QWidget(nullptr, Qt::FramelessWindowHint), m_picture(kWidth, kHeight, QImage::Format_RGB32) {
        // A picture with many colours, so that a half-drawn window cannot pass for a drawn one.
        for (int y = 0; y < kHeight; ++y) {
            auto* row = reinterpret_cast<QRgb*>(m_picture.scanLine(y));
            for (int x = 0; x < kWidth; ++x) row[x] = qRgb(40 + x * 200 / kWidth, 60 + y * 180 / kHeight, (x ^ y) & 0xFF);
        }
        setWindowTitle(QStringLiteral("KivoStartupReference"));
        setFixedSize(kWidth, kHeight);
        QRegion shape(0, kCorner, kWidth, kHeight - 2 * kCorner);
        shape += QRegion(kCorner, 0, kWidth - 2 * kCorner, kHeight);
        for (const QPoint corner : {QPoint(0, 0), QPoint(kWidth - 2 * kCorner, 0), QPoint(0, kHeight - 2 * kCorner),
                                    QPoint(kWidth - 2 * kCorner, kHeight - 2 * kCorner)})
            shape += QRegion(QRect(corner, QSize(2 * kCorner, 2 * kCorner)), QRegion::Ellipse);
        shape -= QRegion(QRect(kWidth - 80, kHeight - 80, 40, 40), QRegion::Ellipse);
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
    ShapedWindow window;
    window.show();
    return QApplication::exec();
}
