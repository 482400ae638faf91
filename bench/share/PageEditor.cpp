/*
 * Drives the share page by synthetic mouse and key input and waits for the results. The
 * constructor puts scripted dialogs in place before it creates a window, then builds the main
 * window and the page on it. Connect() must have filled the file list before FetchFirstFile(),
 * which clicks its first row; both wait through RunUntil(), so events keep being handled
 * meanwhile.
 */
#include "PageEditor.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>

#include "RealInput.h"
#include "RunUntil.h"
#include "editor/pagehost/EditorIds.h"
#include "editor/share/ShareTemplate.h"
#include "platform/core/Controls.h"

using namespace platform;

namespace sharebench {

namespace {

const DialogTemplate kMainTemplate{102, "KIVOEDIT", RECT{0, 0, 488, 487}, WS_POPUP, {}};

}  // namespace

PageEditor::PageEditor(const std::string& skinFile) {
    auto dialogs = std::make_unique<ScriptedDialogs>();
    m_dialogs = dialogs.get();
    m_provider = std::make_unique<ScopedDialogProvider>(std::move(dialogs));
    m_skin = LoadLibrary(skinFile);
    m_main = std::make_unique<Dialog>(kMainTemplate);
    m_main->Create();
    m_main->MoveWindow(0, 0, 730, 585);
    m_main->ShowWindow(SW_SHOW);
    m_page = std::make_unique<CSharePage>(m_skin.get());
    m_page->Create(m_main.get());
    m_page->ShowWindow(SW_SHOW);
    QCoreApplication::processEvents();
}

// The page goes before the window it sits on, and the scripted dialogs stay until both are gone,
// so a message box during teardown still meets them.
PageEditor::~PageEditor() {
    m_page.reset();  // closes the page's PeerAlbum
    m_main->DestroyWindow();
    m_provider.reset();
    FreeLibrary(m_skin);
}

void PageEditor::ClickControl(int id) {
    if (Window* control = m_page->GetDlgItem(id)) kivo::test::Click(control->Widget(), control->Widget()->rect().center());
}

void PageEditor::AcceptPeers() { ClickControl(editor::IDC_SHARE_ACCEPT); }

bool PageEditor::Connect(const std::string& address) {
    // The address dialog runs modally inside the click: type into it once it shows.
    QTimer look;
    bool typed = false;
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || typed) continue;
            for (QLineEdit* edit : top->findChildren<QLineEdit*>()) {
                if (edit->property("kivo_id").toInt() != editor::IDC_ADDRESS_EDIT) continue;
                // Set before typing, because the key events may run the event loop and let this
                // lookup fire again.
                typed = true;
                look.stop();
                QTest::keyClicks(edit, QString::fromStdString(address));
                QTest::keyClick(edit, Qt::Key_Return);
                return;
            }
        }
    });
    look.start(20);
    ClickControl(editor::IDC_SHARE_ADD);
    return typed && RunUntil([this] { return m_page->FileList().GetItemCount() > 0; });
}

double PageEditor::FetchFirstFile() {
    auto* files = qobject_cast<QTreeWidget*>(m_page->FileList().Widget());
    if (!files || files->topLevelItemCount() == 0) return -1;
    const QRect row = files->visualItemRect(files->topLevelItem(0));
    kivo::test::Click(files->viewport(), QPoint(row.left() + 20, row.center().y()));
    // Counted before the click, since the list keeps earlier calls: with 2 recorded, the wait ends
    // at a third. The answer is queued first as well, so it is there when the box opens.
    const std::size_t boxes = m_dialogs->Calls().size();
    m_dialogs->QueueMessageBoxAnswer(IDOK);
    const auto start = std::chrono::steady_clock::now();
    ClickControl(editor::IDC_SHARE_FETCH);
    if (!RunUntil([&] { return m_dialogs->Calls().size() > boxes; })) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace sharebench
