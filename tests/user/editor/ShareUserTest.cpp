// Two computers on one machine sharing pictures, as their users do it. Each
// computer is an install root of its own with KivoEdit on a screen of its
// own (its own runtime folder, so its own message hub and single-copy rule),
// and each editor starts its own PeerAlbum on its own loopback address: A on
// 127.0.0.2, B on 127.0.0.3, both on a port free for the test. Everything is
// done with the real pointer and keyboard on the two screens:
//
//  - B switches to refuse; A adds B's address in the address dialog: no row,
//    no file list, no folder on A;
//  - B switches to accept; A adds the address again: B's row comes
//    connected and B's two files are listed;
//  - A downloads B's photo (double click) and a 50 MB picture ("파일 전송"),
//    each ending with the completion box, and finds both byte for byte in
//    Pictures/127.0.0.3 and in the picture viewer's grid;
//  - both close their editors, which end their PeerAlbums.
//
// What the network saw is read from the kernel's TCP table: B's listener,
// and the refused connection closed by both sides (its TIME_WAIT entry).
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSettings>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "EditorSession.h"
#include "Poll.h"
#include "ScreenPixels.h"

namespace {

using namespace kivo::usertest;

constexpr const char* kAddressA = "127.0.0.2";
constexpr const char* kAddressB = "127.0.0.3";
// What goes through both programs and the network, on a loaded 2-core machine.
constexpr int kNetworkMs = 90000;
// A download of 50 MB through two event loops.
constexpr int kDownloadMs = 300000;

// The share page, in page coordinates.
constexpr QRect kAddButton{11, 14, 72, 24};
constexpr QRect kFetchButton{275, 493, 80, 24};
constexpr QRect kAcceptRadio{604, 17, 13, 13};
constexpr QRect kRefuseRadio{645, 17, 13, 13};
constexpr QRect kAddressList{12, 43, 324, 367};
constexpr QRect kFileList{347, 43, 331, 367};
// The address dialog, in its own coordinates.
constexpr QSize kAddressDialogSize{372, 116};
constexpr QRect kAddressEdit{110, 39, 147, 22};
constexpr QRect kAddressAdd{126, 77, 56, 24};
// The picture viewer page.
constexpr QRect kTree{7, 272, 320, 244};
constexpr QSize kSlotSize{64, 48};
QRect SlotRect(int k) { return {QPoint(350 + 75 * (k % 4), 44 + 60 * (k / 4)), kSlotSize}; }

constexpr const char* kDoneCaption = "File 전송";
constexpr QRgb kPhotoColour = qRgb(40, 160, 220);
constexpr QRgb kBigColour = qRgb(200, 90, 40);
constexpr int kColourTolerance = 24;

QRect Inside(const QRect& r) { return r.adjusted(r.width() / 4, r.height() / 4, -r.width() / 4, -r.height() / 4); }

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A 24-bit BMP of 4096 x 4267 (50 MB): colour with a noise of 0..15 in every
// byte, so that a chunk lost, doubled or moved shows in the bytes.
bool WriteBigPicture(const QString& path, QRgb colour) {
    constexpr int kWidth = 4096, kHeight = 4267;
    constexpr std::uint32_t kRow = kWidth * 3, kPixels = kRow * kHeight;
    QByteArray bmp(54, '\0');
    const auto put = [&](int at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) bmp[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(2, 54 + kPixels, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, kWidth, 4);
    put(22, kHeight, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, kPixels, 4);
    bmp.resize(54 + kPixels);
    const int base[3] = {qBlue(colour), qGreen(colour), qRed(colour)};
    std::uint32_t noise = 12345;
    char* out = bmp.data() + 54;
    for (std::uint32_t i = 0; i < kPixels; ++i) {
        noise = noise * 1664525u + 1013904223u;
        out[i] = static_cast<char>(base[i % 3] - 8 + static_cast<int>(noise >> 28));
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bmp) == bmp.size();
}

// A TCP port on which both addresses are free now.
int FreePort() {
    for (int attempt = 0; attempt < 20; ++attempt) {
        int port = 0;
        std::vector<int> sockets;
        bool free = true;
        for (const char* address : {kAddressA, kAddressB}) {
            const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockets.push_back(s);
            sockaddr_in at{};
            at.sin_family = AF_INET;
            at.sin_port = htons(static_cast<std::uint16_t>(port));
            ::inet_pton(AF_INET, address, &at.sin_addr);
            socklen_t length = sizeof at;
            if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
                ::getsockname(s, reinterpret_cast<sockaddr*>(&at), &length) != 0) {
                free = false;
                break;
            }
            port = ntohs(at.sin_port);
        }
        for (const int s : sockets)
            if (s >= 0) ::close(s);
        if (free) return port;
    }
    return 0;
}

// One socket of the kernel's TCP table (/proc/net/tcp).
struct TcpSocket {
    QString local, remote;  // "127.0.0.2:2000"
    int state = 0;
};
constexpr int kEstablished = 0x01, kTimeWait = 0x06, kListen = 0x0A;

QString Endpoint(const QByteArray& hex) {
    // "0200007F:07D0": the address as the machine's 32-bit word, then the port.
    const QList<QByteArray> parts = hex.split(':');
    if (parts.size() != 2) return {};
    in_addr address{};
    address.s_addr = parts[0].toUInt(nullptr, 16);
    return QString("%1:%2").arg(QString::fromLatin1(::inet_ntoa(address))).arg(parts[1].toInt(nullptr, 16));
}

std::vector<TcpSocket> TcpTable() {
    std::vector<TcpSocket> table;
    QFile file("/proc/net/tcp");
    if (!file.open(QIODevice::ReadOnly)) return table;
    file.readLine();  // the heading
    for (QByteArray line = file.readLine(); !line.isEmpty(); line = file.readLine()) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 3) table.push_back({Endpoint(fields[1]), Endpoint(fields[2]), fields[3].toInt(nullptr, 16)});
    }
    return table;
}

// Ink is anything brighter than the lists' black background.
bool Ink(QRgb p) { return qRed(p) > 90 || qGreen(p) > 90 || qBlue(p) > 90; }

// The text lines of a list: below its grey heading, the bands of image rows
// with ink, separated by black; in the list's coordinates.
std::vector<QRect> TextBands(const QImage& list) {
    int body = 1;  // the first dark line: the heading's grey ends there
    while (body < list.height() && Brightness(list.copy(0, body, list.width(), 1)) > 40) ++body;
    std::vector<QRect> bands;
    int start = -1;
    for (int y = body; y <= list.height(); ++y) {
        bool ink = false;
        for (int x = 0; y < list.height() && x < list.width() && !ink; ++x) ink = Ink(list.pixel(x, y));
        if (ink && start < 0) start = y;
        if (!ink && start >= 0) {
            bands.emplace_back(0, start, list.width(), y - start);
            start = -1;
        }
    }
    return bands;
}

// One computer: an install root, a screen and KivoEdit on it.
class Computer {
public:
    explicit Computer(QString at) : address(std::move(at)) {}

    bool Prepare(int port) { return session.Prepare() && session.Install().SetSharing(address, port); }
    QString Pictures() const { return session.Install().Path("Pictures"); }
    QPoint Middle(const QRect& pageRect) const { return session.PageAt(pageRect.center().x(), pageRect.center().y()); }
    QImage Grab(const QRect& pageRect) const { return session.GrabPage(pageRect); }
    std::vector<QRect> Rows(const QRect& list) const { return TextBands(Grab(list)); }
    // Whether a radio button shows its light dot.
    bool RadioOn(const QRect& radio) const {
        return Brightness(Grab(QRect(radio.center() - QPoint(1, 1), QSize(3, 3)))) > 100;
    }
    // Clicks one of the two radio buttons; true once it is on and the other off.
    bool ChooseRadio(const QRect& radio, const QRect& other) {
        session.Input().Click(Middle(radio));
        return Eventually([&] { return RadioOn(radio) && !RadioOn(other); });
    }
    // The editor's window with this caption, other than the main window.
    std::optional<ScreenWindow> Box(const QString& caption) const {
        for (const ScreenWindow& w : session.OtherWindows())
            if (w.name == caption) return w;
        return std::nullopt;
    }
    std::optional<ScreenWindow> AddressDialog() const {
        for (const ScreenWindow& w : session.OtherWindows())
            if (w.rect.size() == kAddressDialogSize) return w;
        return std::nullopt;
    }
    // Moves the pointer where nothing reacts to it or shows a tip over the page.
    void PointerAway() const { session.Input().MoveTo(session.At(420, 20)); }
    void Snapshot(const QString& name) const { session.Desktop().Snapshot(address + "-" + name); }

    QString address;
    EditorSession session;
};

class ShareUser : public ::testing::Test {
protected:
    void TearDown() override {
        a.Snapshot("end");
        b.Snapshot("end");
    }

    // The connections between A and B's listener, as the kernel has them.
    std::vector<TcpSocket> Between() const {
        std::vector<TcpSocket> out;
        const QString listener = QString("%1:%2").arg(kAddressB).arg(port);
        for (const TcpSocket& s : TcpTable())
            if ((s.local == listener && s.remote.startsWith(QString(kAddressA) + ":")) ||
                (s.remote == listener && s.local.startsWith(QString(kAddressA) + ":")))
                out.push_back(s);
        return out;
    }
    bool Listening(const QString& address) const {
        const QString at = QString("%1:%2").arg(address).arg(port);
        for (const TcpSocket& s : TcpTable())
            if (s.local == at && s.state == kListen) return true;
        return false;
    }

    // A user on A: "IP추가", the address typed into the dialog, "추가".
    void AddAddressOnA(const QString& address) {
        a.session.Input().Click(a.Middle(kAddButton));
        std::optional<ScreenWindow> dialog;
        ASSERT_TRUE(Eventually([&] { return (dialog = a.AddressDialog()).has_value(); })) << "no address dialog";
        const QPoint origin = dialog->rect.topLeft();
        a.session.Input().Click(origin + kAddressEdit.center());
        a.session.Input().Type(address);
        a.Snapshot("address-typed");
        a.session.Input().Click(origin + kAddressAdd.center());
        ASSERT_TRUE(Eventually([&] { return !a.AddressDialog(); })) << "the address dialog stayed open";
        a.PointerAway();
    }

    // Waits for A's completion box, then closes it with Enter.
    void ConfirmDownload(const QString& shot, int ms) {
        std::optional<ScreenWindow> box;
        ASSERT_TRUE(Eventually([&] { return (box = a.Box(kDoneCaption)).has_value(); }, ms)) << "no completion box";
        a.Snapshot(shot);
        // The box has the keyboard once its text is clicked.
        a.session.Input().Click(box->rect.topLeft() + QPoint(box->rect.width() / 2, 8));
        a.session.Input().Key("Return");
        ASSERT_TRUE(Eventually([&] { return !a.Box(kDoneCaption); })) << "the completion box stayed open";
    }

    Computer a{kAddressA}, b{kAddressB};
    int port = FreePort();
};

TEST_F(ShareUser, RefusedThenAcceptedPeerSharesItsPicturesWithTheOther) {
    ASSERT_NE(port, 0) << "no free port on " << kAddressA << " and " << kAddressB;
    ASSERT_TRUE(a.Prepare(port) && b.Prepare(port));
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(kPhotoColour);
    ASSERT_TRUE(photo.save(b.Pictures() + "/photo.jpg", "JPEG", 95));
    ASSERT_TRUE(WriteBigPicture(b.Pictures() + "/big.bmp", kBigColour));
    ASSERT_TRUE(a.session.Launch());
    ASSERT_TRUE(b.session.Launch());
    // Two editors of one user, each in a logon of its own (its runtime
    // folder) on its own screen: neither handed over to the other.
    ASSERT_TRUE(a.session.Program().Running() && b.session.Program().Running());
    // Each editor started its PeerAlbum, listening on its own address.
    ASSERT_TRUE(Eventually([&] { return Listening(kAddressA) && Listening(kAddressB); }, kNetworkMs))
        << "the sharing programs do not listen on " << kAddressA << " and " << kAddressB << " port " << port;

    for (Computer* c : {&a, &b}) c->session.Click(EditorButton::Share);
    // The share page: its lists are on the screen, black.
    for (Computer* c : {&a, &b})
        ASSERT_TRUE(Eventually([&] {
            return Brightness(c->Grab(Inside(kAddressList))) < 5 && Brightness(c->Grab(Inside(kFileList))) < 5;
        })) << c->address.toStdString() << " shows no share page";
    a.Snapshot("share-page");

    // B refuses; A asks. B's listener closes the connection, A closes its end.
    ASSERT_FALSE(b.RadioOn(kAcceptRadio) || b.RadioOn(kRefuseRadio)) << "a radio button is on at the start";
    ASSERT_TRUE(b.ChooseRadio(kRefuseRadio, kAcceptRadio)) << "the refuse radio button did not turn on";
    b.Snapshot("refusing");
    ASSERT_NO_FATAL_FAILURE(AddAddressOnA(kAddressB));
    ASSERT_TRUE(Eventually([&] {
        const auto sockets = Between();
        return !sockets.empty() &&
               std::all_of(sockets.begin(), sockets.end(), [](const TcpSocket& s) { return s.state == kTimeWait; });
    }, kNetworkMs)) << "the refused connection was not closed on both sides";
    a.Snapshot("refused");
    EXPECT_TRUE(a.Rows(kAddressList).empty()) << "a row for the peer that refused";
    EXPECT_TRUE(a.Rows(kFileList).empty()) << "files of the peer that refused";
    EXPECT_FALSE(QFile::exists(a.session.Install().Path("Data/IPEntry.ini")));
    EXPECT_FALSE(QFileInfo::exists(a.Pictures() + "/" + kAddressB));

    // B accepts; A asks again: B's row comes connected, with B's two files.
    ASSERT_TRUE(b.ChooseRadio(kAcceptRadio, kRefuseRadio)) << "the accept radio button did not turn on";
    b.Snapshot("accepting");
    ASSERT_NO_FATAL_FAILURE(AddAddressOnA(kAddressB));
    ASSERT_TRUE(Eventually([&] { return a.Rows(kAddressList).size() == 1 && a.Rows(kFileList).size() == 2; },
                           kNetworkMs))
        << "A does not show B's row and its two files";
    a.Snapshot("connected");
    const auto sockets = Between();
    EXPECT_TRUE(std::any_of(sockets.begin(), sockets.end(), [](const TcpSocket& s) { return s.state == kEstablished; }));
    // The address book and the file table A keeps.
    const QSettings book(a.session.Install().Path("Data/IPEntry.ini"), QSettings::IniFormat);
    EXPECT_EQ(book.value("IPLIST/Total").toString(), "1");
    EXPECT_EQ(book.value("IPLIST/1").toString(), kAddressB);
    const QString bigSize = QString::number(QFileInfo(b.Pictures() + "/big.bmp").size());
    const QString photoSize = QString::number(QFileInfo(b.Pictures() + "/photo.jpg").size());
    const QSettings table(a.session.Install().Path("Data/IPTable.ini"), QSettings::IniFormat);
    const QString section = QString(kAddressB) + "/";
    EXPECT_EQ(table.value(section + "Total").toString(), "2");
    EXPECT_EQ(table.value(section + "1").toString(), "big.bmp:" + bigSize);
    EXPECT_EQ(table.value(section + "2").toString(), "photo.jpg:" + photoSize);

    // The photo (the second row) by a double click, the big picture by a
    // click and "파일 전송".
    const QString folder = a.Pictures() + "/" + kAddressB;
    const std::vector<QRect> files = a.Rows(kFileList);
    ASSERT_EQ(files.size(), 2u);
    const auto rowMiddle = [&](const QRect& band) {
        return a.session.PageAt(kFileList.x() + 60, kFileList.y() + band.center().y());
    };
    a.session.Input().DoubleClick(rowMiddle(files[1]));
    ASSERT_NO_FATAL_FAILURE(ConfirmDownload("photo-done", kDownloadMs));
    EXPECT_TRUE(ReadAll(folder + "/photo.jpg") == ReadAll(b.Pictures() + "/photo.jpg")) << "the photo differs";

    a.session.Input().Click(rowMiddle(files[0]));
    a.session.Input().Click(a.Middle(kFetchButton));
    a.PointerAway();
    ASSERT_NO_FATAL_FAILURE(ConfirmDownload("big-done", kDownloadMs));
    EXPECT_TRUE(ReadAll(folder + "/big.bmp") == ReadAll(b.Pictures() + "/big.bmp")) << "the big picture differs";

    // A's picture viewer: the tree's "Pictures", opened, its first entry is
    // B's folder; the grid shows both pictures in the listing order.
    a.session.Click(EditorButton::Pictures);
    a.session.Input().Click(a.session.PageAt(kTree.left() + 60, kTree.top() + 9));
    a.session.Input().Key("Right");
    a.session.Input().Key("Down");
    const auto slotShows = [&](int k, QRgb colour) {
        return Near(MeanColour(a.Grab(Inside(SlotRect(k)))), colour, kColourTolerance);
    };
    EXPECT_TRUE(Eventually([&] { return slotShows(0, kBigColour) && slotShows(1, kPhotoColour); }))
        << "the grid does not show B's pictures";
    a.Snapshot("album");
    // B's side shows no peer: only A asked.
    EXPECT_TRUE(b.Rows(kAddressList).empty());

    // Closing the editors ends their sharing programs: nobody listens any more.
    for (Computer* c : {&a, &b}) {
        c->session.Click(EditorButton::Close);
        EXPECT_TRUE(c->session.Program().WaitForExit(kDeadlineMs)) << c->address.toStdString() << " kept running";
    }
    EXPECT_TRUE(Eventually([&] { return !Listening(kAddressA) && !Listening(kAddressB); }, kNetworkMs))
        << "a sharing program outlived its editor";
}

}  // namespace
