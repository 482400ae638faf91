// kivo-skinshot: a picture of a skinned window put together from a built skin
// pack, the way a program lays its bitmaps out, for the documentation.
//
//   kivo-skinshot OUT.png PACK.kvpack BACKGROUND_ID [ID@X,Y ...]
//
// Exit status: 0 done, 1 a bitmap or the output was faulty, 2 wrong usage.
#include <QGuiApplication>
#include <QRegularExpression>
#include <cstdio>

#include "WindowShot.h"
#include "platform/resources/ResourcePack.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: kivo-skinshot OUT.png PACK.kvpack BACKGROUND_ID [ID@X,Y ...]\n");
    return 2;
}

int Fail(const QString& text) {
    std::fprintf(stderr, "kivo-skinshot: %s\n", qPrintable(text));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3) return Usage();

    const auto pack = platform::ResourcePack::Open(args[1].toStdString());
    if (!pack) return Fail("cannot open " + args[1]);
    bool ok = false;
    const int backgroundId = args[2].toInt(&ok);
    if (!ok) return Usage();
    const platform::BitmapPtr background = pack->LoadBitmap(backgroundId);
    if (!background) return Fail(QString("no bitmap %1").arg(backgroundId));

    skingen::WindowShot shot(background->Image());
    static const QRegularExpression kPart(R"(^(\d+)@(-?\d+),(-?\d+)$)");
    for (const QString& arg : args.mid(3)) {
        const QRegularExpressionMatch m = kPart.match(arg);
        if (!m.hasMatch()) return Usage();
        const platform::BitmapPtr part = pack->LoadBitmap(m.captured(1).toInt());
        if (!part) return Fail("no bitmap " + m.captured(1));
        shot.Place(part->Image(), QPoint(m.captured(2).toInt(), m.captured(3).toInt()));
    }
    if (!shot.Render().save(args[0], "png")) return Fail("cannot write " + args[0]);
    return 0;
}
