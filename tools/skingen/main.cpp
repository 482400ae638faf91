// kivo-skingen: paints the skin bitmaps a table lists and writes them into a
// skin pack, and optionally a contact sheet of them for people to look at.
//
//   kivo-skingen TABLE OUT.kvpack [--contact-sheet OUT.png]
//
// Exit status: 0 done, 1 the table or an output was faulty, 2 wrong usage.
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "ContactSheet.h"
#include "KeyedCanvas.h"
#include "SkinFonts.h"
#include "SkinPainter.h"
#include "SkinTable.h"
#include "platform/resources/ResourcePackWriter.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: kivo-skingen TABLE OUT.kvpack [--contact-sheet OUT.png]\n");
    return 2;
}

void Complain(const QString& text) { std::fprintf(stderr, "kivo-skingen: %s\n", qPrintable(text)); }

bool SavePng(const QImage& image, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace

int main(int argc, char** argv) {
    // Painting needs no screen: the generator runs inside the build.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = app.arguments().mid(1);
    QString tablePath, packPath, sheetPath;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == "--contact-sheet") {
            if (i + 1 >= args.size()) return Usage();
            sheetPath = args[++i];
        } else if (args[i].startsWith("-")) {
            return Usage();
        } else if (tablePath.isEmpty()) {
            tablePath = args[i];
        } else if (packPath.isEmpty()) {
            packPath = args[i];
        } else {
            return Usage();
        }
    }
    if (tablePath.isEmpty() || packPath.isEmpty()) return Usage();

    QStringList errors;
    const std::optional<skingen::SkinTable> table = skingen::SkinTable::Load(tablePath, errors);
    if (!table) {
        for (const QString& e : errors) Complain(e);
        return 1;
    }

    const skingen::SkinFonts fonts;
    if (!fonts.Found()) Complain("warning: Nanum fonts not found; labels use the default font");
    const skingen::SkinPainter painter(fonts);
    skingen::ContactSheet sheet(fonts);
    sheet.SetTitle(QFileInfo(packPath).completeBaseName());
    platform::ResourcePackWriter writer;
    std::map<int, QImage> backgrounds;  // painted so far, for the rows shown on them
    for (const skingen::SkinRow& row : table->Rows()) {
        QImage bitmap = painter.Paint(row);
        if (row.shape == skingen::SkinShape::Background) backgrounds[row.id] = bitmap;
        if (row.backdropId != 0 && !bitmap.isNull())
            skingen::KeyedCanvas::FillKeyFrom(bitmap, backgrounds[row.backdropId], row.backdropAt);
        const auto kind =
            row.shape == skingen::SkinShape::Icon ? platform::ResourceKind::Icon : platform::ResourceKind::Bitmap;
        if (bitmap.isNull() || !writer.Add(row.id, bitmap, kind)) {
            Complain(QString("%1:%2: cannot add bitmap %3").arg(tablePath).arg(row.line).arg(row.id));
            return 1;
        }
        if (!sheetPath.isEmpty()) sheet.Add(row, bitmap);
    }

    std::string error;
    if (!writer.Write(packPath.toStdString(), &error)) {
        Complain(QString::fromStdString(error));
        return 1;
    }
    if (!sheetPath.isEmpty() && !SavePng(sheet.Render(), sheetPath)) {
        Complain("cannot write " + sheetPath);
        return 1;
    }
    return 0;
}
