// The Qt provider on the offscreen platform: a timer plays the user, finding
// the modal dialog and pressing its button.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <functional>
#include <thread>

#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/QtDialogs.h"
#include "platform/dialogs/ScopedDialogProvider.h"

namespace {

using namespace platform;

// Polls for a visible top-level widget of type T and hands it to act once.
// Gives up after a generous bound, closing whatever modal widget is open so a
// failing test ends instead of hanging.
template <typename T>
class UserAction {
public:
    explicit UserAction(std::function<void(T*)> act) : m_act(std::move(act)) {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(10);
    }
    bool Acted() const { return m_acted; }

private:
    void Poll() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* target = qobject_cast<T*>(widget); target && target->isVisible()) {
                m_timer.stop();
                m_acted = true;
                m_act(target);
                return;
            }
        }
        if (m_clock.elapsed() > 30000) {
            m_timer.stop();
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        }
    }

    std::function<void(T*)> m_act;
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_acted = false;
};

class QtDialogsTest : public testing::Test {
protected:
    ScopedDialogProvider guard{std::make_unique<QtDialogs>()};
};

TEST_F(QtDialogsTest, MessageBoxShowsTypeAndReturnsThePressedButton) {
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QAbstractButton* defaultButton = nullptr;
    QAbstractButton* noButton = nullptr;
    UserAction<QMessageBox> user([&](QMessageBox* box) {
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        defaultButton = box->defaultButton();
        noButton = box->button(QMessageBox::No);
        box->button(QMessageBox::Yes)->click();
    });

    const int answer = MessageBox(0, "녹화를 멈출까요?", "KIVO", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);

    ASSERT_TRUE(user.Acted());
    EXPECT_EQ(answer, IDYES);
    EXPECT_EQ(text, QString::fromUtf8("녹화를 멈출까요?"));
    EXPECT_EQ(title, "KIVO");
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(defaultButton, noButton);
}

TEST_F(QtDialogsTest, MessageBoxFromAWorkerRunsOnTheGuiThread) {
    std::atomic<bool> onGuiThread{false};
    UserAction<QMessageBox> user([&](QMessageBox* box) {
        onGuiThread = box->thread() == QApplication::instance()->thread();
        box->button(QMessageBox::Ok)->click();
    });
    std::atomic<int> answer{-1};
    std::thread worker([&] { answer = MessageBox(0, "압축이 완료되었습니다.", "MPEG 압축", MB_ICONINFORMATION); });
    const bool answered = QTest::qWaitFor([&] { return answer != -1; }, 60000);
    worker.join();

    ASSERT_TRUE(answered);
    EXPECT_EQ(answer, IDOK);
    EXPECT_TRUE(onGuiThread);
}

TEST_F(QtDialogsTest, SaveDialogSelectsTheRequestedFilterAndAppendsTheExtension) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString selectedFilter;
    UserAction<QFileDialog> user([&](QFileDialog* dialog) {
        selectedFilter = dialog->selectedNameFilter();
        static_cast<QDialog*>(dialog)->accept();  // public in QDialog
    });
    FileDialogRequest request;
    request.open = false;
    request.defaultExt = "bmp";
    request.fileName = "Kivo3";
    request.filter = "JPEG Files|*.jpg|Bitmap File|*.bmp||";
    request.filterIndex = 2;
    request.initialDir = dir.path().toStdString();
    request.flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;

    const FileDialogResult result = ShowFileDialog(request);

    ASSERT_TRUE(user.Acted());
    EXPECT_EQ(selectedFilter, "Bitmap File");
    EXPECT_EQ(result, (FileDialogResult{true, {(dir.path() + "/Kivo3.bmp").toStdString()}, 2}));
}

TEST_F(QtDialogsTest, OpenDialogReportsTheFilterTheUserChose) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile(dir.filePath("clip.avi")).open(QIODevice::WriteOnly);
    UserAction<QFileDialog> user([&](QFileDialog* dialog) {
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        if (types) types->setCurrentIndex(0);
        static_cast<QDialog*>(dialog)->accept();
    });
    FileDialogRequest request;
    request.fileName = "clip.avi";
    request.filter = "All(*.*)|*.*|Microsoft AVI|*.avi||";
    request.filterIndex = 2;
    request.initialDir = dir.path().toStdString();
    request.flags = OFN_PATHMUSTEXIST;

    const FileDialogResult result = ShowFileDialog(request);

    ASSERT_TRUE(user.Acted());
    EXPECT_EQ(result, (FileDialogResult{true, {dir.filePath("clip.avi").toStdString()}, 1}));
}

TEST_F(QtDialogsTest, SaveDialogRefusesANameInAMissingFolderWhenThePathMustExist) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString warning;
    UserAction<QMessageBox> warned([&](QMessageBox* box) {
        warning = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    bool stayedOpen = false;
    UserAction<QFileDialog> user([&](QFileDialog* dialog) {
        static_cast<QDialog*>(dialog)->accept();  // refused: the warning runs inside
        stayedOpen = dialog->isVisible();
        dialog->reject();
    });
    FileDialogRequest request;
    request.open = false;
    request.fileName = dir.filePath("no such folder/Capture").toStdString();
    request.filter = "Microsoft AVI|*.avi||";
    request.flags = OFN_PATHMUSTEXIST;

    const FileDialogResult result = ShowFileDialog(request);

    ASSERT_TRUE(user.Acted());
    EXPECT_TRUE(warned.Acted());
    EXPECT_TRUE(warning.contains("no such folder")) << warning.toStdString();
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(result.ok);
}

}  // namespace
