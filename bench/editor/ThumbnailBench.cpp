// The picture viewer's thumbnail grid on a folder of large JPEGs, run by
// compare_thumbnails.sh. Modes (one process each, so that the peak resident
// memory is the mode's own):
//   generate FOLDER COUNT   COUNT 4000x3000 JPEGs made by our own encoder
//   page FOLDER             the real page on FOLDER as its pictures folder:
//                           ms until the 32 slots are filled, ms until every
//                           file is indexed, peak resident memory
//   qt FOLDER COUNT         Qt's image reader at a scaled size on the first
//                           COUNT files, one after another
// Output: one line of key=value pairs.
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "../SyntheticPicture.h"
#include "editor/pictureviewer/CPictureViewerDlg.h"
#include "imaging/ErrorCodes.h"
#include "imaging/codecs/JpegCodec.h"
#include "imaging/codecs/PictureFile.h"
#include "platform/core/Controls.h"
#include "platform/core/Dialog.h"
#include "toolkit/InstallFolders.h"

namespace {

long PeakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int Generate(const std::string& folder, int count) {
    QDir().mkpath(QString::fromStdString(folder));
    imaging::Pixels pixels = imaging::Pixels::Make(4000, 3000, 24);
    PaintSyntheticPicture(pixels.data.data(), pixels.width, pixels.height, static_cast<std::size_t>(pixels.stride));
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < count; ++i) {
        // A different picture each time: shift the rows a little.
        std::rotate(pixels.data.begin(), pixels.data.begin() + pixels.stride * 7, pixels.data.end());
        if (imaging::codecs::EncodeJpeg(pixels, imaging::codecs::JpegQualityForFactor(30), bytes) != imaging::kSuccess)
            return 1;
        char name[32];
        std::snprintf(name, sizeof name, "/photo%04d.jpg", i);
        if (imaging::codecs::ReplaceFile(folder + name, bytes) != imaging::kSuccess) return 1;
    }
    std::printf("generated=%d\n", count);
    return 0;
}

int Page(int argc, char** argv, const std::string& folder) {
    QApplication app(argc, argv);
    // A private install root whose Pictures folder is the benchmark's folder.
    QTemporaryDir home;
    const std::string root = home.path().toStdString() + "/Kivo";
    QDir().mkpath(QString::fromStdString(root));
    if (::symlink(folder.c_str(), (root + "/Pictures").c_str()) != 0) return 1;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home.path().toStdString() + "/config"));
    if (!RecordInstallRoot(root)) return 1;

    static constexpr platform::DialogTemplate kMain{102, "KIVOEDIT", platform::RECT{0, 0, 470, 360}, platform::WS_POPUP, {}};
    platform::Dialog main(kMain);
    main.Create();
    QElapsedTimer clock;
    clock.start();
    CPictureViewerDlg page(nullptr, nullptr);
    page.Create(&main);
    qint64 visible = -1;
    while (page.IndexedCount() < page.Count() || visible < 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (visible < 0 && page.ThumbnailsPending() == 0) visible = clock.elapsed();
        if (clock.elapsed() > 30 * 60 * 1000) return 1;
    }
    const qint64 indexed = clock.elapsed();
    std::printf("files=%d visible_ms=%lld indexed_ms=%lld peak_rss_mb=%.1f\n", page.Count(),
                static_cast<long long>(visible), static_cast<long long>(indexed), static_cast<double>(PeakResidentKb()) / 1024.0);
    return 0;
}

int QtReader(int argc, char** argv, const std::string& folder, int count) {
    QApplication app(argc, argv);
    const QStringList files = QDir(QString::fromStdString(folder)).entryList(QDir::Files, QDir::Name);
    QElapsedTimer clock;
    clock.start();
    int done = 0;
    for (const QString& file : files) {
        if (done == count) break;
        QImageReader reader(QString::fromStdString(folder) + "/" + file);
        reader.setScaledSize(QSize(128, 96));
        if (reader.read().isNull()) return 1;
        ++done;
    }
    std::printf("files=%d qt_ms=%lld peak_rss_mb=%.1f\n", done, static_cast<long long>(clock.elapsed()),
                static_cast<double>(PeakResidentKb()) / 1024.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "generate") return Generate(argv[2], std::atoi(argv[3]));
    if (argc >= 3 && std::string(argv[1]) == "page") return Page(argc, argv, argv[2]);
    if (argc >= 4 && std::string(argv[1]) == "qt") return QtReader(argc, argv, argv[2], std::atoi(argv[3]));
    std::fprintf(stderr, "usage: %s generate FOLDER COUNT | page FOLDER | qt FOLDER COUNT\n", argv[0]);
    return 2;
}
