// A stand-in for a peer's editor, for the two-instance tests: a window that
// answers the sharing program's records as the share page does.
//
//   share_editor_stub <accept 0|1> [address=name ...]
//
// Prints "ready <handle>" once its window exists, then one line
// "record <dwData> <hex bytes>" for every record it receives. It answers the
// accept prompt (52) with the given result and the address-book request (56)
// with the entries of its command line, sent to the window captioned
// "KIVOVIEW - PeerAlbum". It ends on WM_CLOSE or when its input closes.
#include <QApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/Window.h"

using namespace platform;

namespace {

class StubEditor : public Window {
public:
    StubEditor(int accept, std::vector<std::uint8_t> book) : m_accept(accept), m_book(std::move(book)) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_COPYDATA || !lParam) return Window::WindowProc(message, wParam, lParam);
        const auto& record = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        std::string hex;
        const auto* bytes = static_cast<const std::uint8_t*>(record.lpData);
        char two[3];
        for (DWORD i = 0; bytes && i < record.cbData; ++i) {
            std::snprintf(two, sizeof two, "%02x", bytes[i]);
            hex += two;
        }
        std::printf("record %lu %s\n", static_cast<unsigned long>(record.dwData), hex.c_str());
        std::fflush(stdout);
        if (record.dwData == 52) return m_accept;
        if (record.dwData == 56) {
            COPYDATASTRUCT book;
            book.dwData = 56;
            book.cbData = static_cast<DWORD>(m_book.size());
            book.lpData = m_book.data();
            platform::SendMessage(FindWindow("KIVOVIEW - PeerAlbum"), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&book));
        }
        return 0;
    }

private:
    int m_accept;
    std::vector<std::uint8_t> m_book;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    std::vector<std::uint8_t> book;
    for (int i = 2; i < argc; ++i) {
        const std::string entry = argv[i];
        const auto eq = entry.find('=');
        std::string address = entry.substr(0, eq), name = eq == std::string::npos ? "" : entry.substr(eq + 1);
        address.resize(15, '\0');
        name.resize(15, '\0');
        book.insert(book.end(), address.begin(), address.end());
        book.insert(book.end(), name.begin(), name.end());
    }
    StubEditor editor(std::atoi(argv[1]), std::move(book));
    if (!editor.Create("share editor stub", RECT{0, 0, 10, 10})) return 1;
    // The test ends the stub by closing its input.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char c;
        if (::read(STDIN_FILENO, &c, 1) <= 0) QCoreApplication::quit();
    });
    std::printf("ready %lld\n", static_cast<long long>(editor.GetSafeHwnd()));
    std::fflush(stdout);
    return QApplication::exec();
}
