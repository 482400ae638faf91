#include "QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <mutex>
#include <vector>

#include "platform/core/WindowRegistry.h"
#include "platform/dialogs/FileFilter.h"

namespace platform {
namespace {

// Runs work on the GUI thread and returns its result; failure when there is no
// QApplication to show widgets with.
template <typename Result, typename Work>
Result OnGuiThread(Work work, Result failure) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) {
        qWarning("platform dialogs: no QApplication, the dialog is not shown");
        return failure;
    }
    if (QThread::currentThread() == app->thread()) return work();
    // Qt's blocking call returns once the answer is in; the lock also shows
    // that order to the thread checker, which cannot see Qt's own wait.
    std::mutex handOver;
    Result result = failure;
    QMetaObject::invokeMethod(
        app,
        [&] {
            Result answer = work();
            const std::lock_guard lock(handOver);
            result = std::move(answer);
        },
        Qt::BlockingQueuedConnection);
    const std::lock_guard lock(handOver);
    return result;
}

QWidget* ParentFor(HWND owner) { return owner ? WidgetForHandle(owner) : nullptr; }

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The application font with a Korean font behind it, so Hangul texts show even
// where the application font has no Hangul glyphs.
QFont KoreanCapableFont() {
    QFont font = QApplication::font();
    QStringList families = font.families();
    if (families.isEmpty()) families << font.family();
    if (!families.contains(QStringLiteral("NanumGothic"))) families << QStringLiteral("NanumGothic");
    font.setFamilies(families);
    return font;
}

struct ButtonAnswer {
    QMessageBox::StandardButton button;
    int answer;
};

// The buttons of each MB_* type in Windows order (the order MB_DEFBUTTONn counts in).
std::vector<ButtonAnswer> ButtonsOf(UINT type) {
    using B = QMessageBox;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{B::Ok, IDOK}, {B::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE: return {{B::Abort, IDABORT}, {B::Retry, IDRETRY}, {B::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL: return {{B::Yes, IDYES}, {B::No, IDNO}, {B::Cancel, IDCANCEL}};
    case MB_YESNO: return {{B::Yes, IDYES}, {B::No, IDNO}};
    case MB_RETRYCANCEL: return {{B::Retry, IDRETRY}, {B::Cancel, IDCANCEL}};
    default: return {{B::Ok, IDOK}};
    }
}

QMessageBox::Icon IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// A file dialog that refuses a name in a folder that does not exist when the
// request says the path must exist, keeping the dialog open as Windows does.
class CheckedFileDialog : public QFileDialog {
public:
    CheckedFileDialog(QWidget* parent, const QString& title, const QString& dir, bool pathMustExist)
        : QFileDialog(parent, title, dir), m_pathMustExist(pathMustExist) {}

    void accept() override {
        if (m_pathMustExist) {
            for (const QString& file : selectedFiles()) {
                const QFileInfo info(file);
                if (!info.isDir() && !info.absoluteDir().exists()) {
                    QMessageBox::warning(this, windowTitle(),
                                         tr("%1\nThe folder does not exist.").arg(info.absolutePath()));
                    return;
                }
            }
        }
        QFileDialog::accept();
    }

private:
    bool m_pathMustExist;
};

}  // namespace

int QtDialogs::MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
    return OnGuiThread<int>(
        [&] {
            QMessageBox box(IconOf(type), Q(caption), Q(text), QMessageBox::NoButton, ParentFor(owner));
            box.setFont(KoreanCapableFont());
            // The window system's boxes show text as it is: never as markup,
            // since texts may carry what another computer sent.
            box.setTextFormat(Qt::PlainText);
            const auto buttons = ButtonsOf(type);
            for (const auto& b : buttons) box.addButton(b.button);
            const std::size_t defaultIndex = (type & MB_DEFMASK) >> 8;
            box.setDefaultButton(buttons[defaultIndex < buttons.size() ? defaultIndex : 0].button);
            const int dismiss = DismissAnswer(type);
            for (const auto& b : buttons)
                if (b.answer == dismiss) box.setEscapeButton(b.button);
            box.exec();
            const auto clicked = box.standardButton(box.clickedButton());
            for (const auto& b : buttons)
                if (b.button == clicked) return b.answer;
            return dismiss;
        },
        0);
}

FileDialogResult QtDialogs::GetFileName(const FileDialogRequest& request) {
    const FileDialogResult cancelled{false, {}, request.filterIndex};
    return OnGuiThread<FileDialogResult>(
        [&] {
            QString title = Q(request.title);
            if (title.isEmpty()) title = request.open ? QObject::tr("Open") : QObject::tr("Save As");
            CheckedFileDialog dialog(ParentFor(request.owner), title, Q(request.initialDir),
                                     (request.flags & OFN_PATHMUSTEXIST) != 0);
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setOption(QFileDialog::HideNameFilterDetails);
            dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
            const bool multi = request.open && (request.flags & OFN_ALLOWMULTISELECT);
            if (multi)
                dialog.setFileMode(QFileDialog::ExistingFiles);
            else if (request.open && (request.flags & OFN_FILEMUSTEXIST))
                dialog.setFileMode(QFileDialog::ExistingFile);
            else
                dialog.setFileMode(QFileDialog::AnyFile);
            if (!request.open && !(request.flags & OFN_OVERWRITEPROMPT))
                dialog.setOption(QFileDialog::DontConfirmOverwrite);
            // Qt adds the suffix before its overwrite question, so the question
            // names the file that will be written.
            std::string suffix = request.defaultExt;
            if (!suffix.empty() && suffix.front() == '.') suffix.erase(0, 1);
            dialog.setDefaultSuffix(Q(suffix));

            const auto filters = ParseFileFilter(request.filter);
            QStringList names;
            for (const auto& filter : filters) names << Q(ToQtNameFilter(filter));
            if (!names.isEmpty()) {
                dialog.setNameFilters(names);
                if (request.filterIndex >= 1 && request.filterIndex <= names.size())
                    dialog.selectNameFilter(names[request.filterIndex - 1]);
            }
            if (!request.fileName.empty()) dialog.selectFile(Q(request.fileName));

            if (dialog.exec() != QDialog::Accepted) return cancelled;
            FileDialogResult result{true, {}, request.filterIndex};
            for (const QString& file : dialog.selectedFiles()) result.paths.push_back(file.toStdString());
            // With the details hidden Qt reports the description alone, simplified.
            const QString chosen = dialog.selectedNameFilter();
            for (qsizetype i = 0; i < names.size(); ++i) {
                if (chosen == names[i] || chosen == Q(filters[i].description).simplified()) {
                    result.filterIndex = static_cast<int>(i) + 1;
                    break;
                }
            }
            return result;
        },
        cancelled);
}

std::optional<COLORREF> QtDialogs::ChooseColor(HWND owner, COLORREF initial) {
    return OnGuiThread<std::optional<COLORREF>>(
        [&]() -> std::optional<COLORREF> {
            QColorDialog dialog(QColor(GetRValue(initial), GetGValue(initial), GetBValue(initial)), ParentFor(owner));
            dialog.setOption(QColorDialog::DontUseNativeDialog);
            if (dialog.exec() != QDialog::Accepted) return std::nullopt;
            const QColor c = dialog.selectedColor();
            return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
        },
        std::nullopt);
}

std::optional<std::string> QtDialogs::BrowseForFolder(HWND owner, const std::string& title,
                                                      const std::string& initialDir) {
    return OnGuiThread<std::optional<std::string>>(
        [&]() -> std::optional<std::string> {
            QFileDialog dialog(ParentFor(owner), Q(title), Q(initialDir));
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setOption(QFileDialog::ShowDirsOnly);
            dialog.setFileMode(QFileDialog::Directory);
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
            return dialog.selectedFiles().front().toStdString();
        },
        std::nullopt);
}

}  // namespace platform
