// Qt's real message box, file and progress dialogs as the program shows
// them: in Chinese, starting in the user's folders, asking before a file is
// replaced, showing progress only for long work.
#include "platform/QtUi.h"
#include "support/ModalDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {
struct QtDialogs : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(InstallQtTranslations()); }
    QtUi ui;
};
}  // namespace

TEST_F(QtDialogs, MessageBoxButtonsSpeakChinese)
{
    QStringList buttons;
    WhenUp<QMessageBox>([&](QMessageBox& box) {
        for (QAbstractButton* button : box.buttons())
            buttons << button->text();
        box.button(QMessageBox::No)->click();
    });
    EXPECT_EQ(ui.Message("文件已经被修改，是否保存？", MessageCode::YesNoCancel, "询问"), MessageAnswer::No);
    ASSERT_EQ(buttons.size(), 3);
    for (const QString& text : buttons)
        EXPECT_TRUE(HasChinese(text)) << text.toStdString();
}

// A short text under a long title: the box is as wide as the title drawn
// bold by a window manager, with room for the frame's buttons beside it.
TEST_F(QtDialogs, MessageBoxesAreWideEnoughForTheirWholeTitle)
{
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const struct {
        const char* text;
        const char* caption;
        int code;
    } boxes[] = {
        {"桩距和半径必须大于零", "请填写好已知数据", MessageCode::Ok},
        {"分填写得太给力了，大于60了！！！", "提示：起点切线方位角中分有问题", MessageCode::Ok},
        {"曲线不存在", "数据不合理曲中点小于圆曲线起点", MessageCode::Ok},
        {"无已知数据", "已知数填写不完整", MessageCode::Error},
    };
    for (const auto& b : boxes) {
        int width = 0;
        WhenUp<QMessageBox>([&](QMessageBox& box) {
            width = box.width();
            box.button(QMessageBox::Ok)->click();
        });
        ui.Message(QString::fromUtf8(b.text), b.code, QString::fromUtf8(b.caption));
        EXPECT_GE(width, metrics.horizontalAdvance(QString::fromUtf8(b.caption)) + 4 * metrics.height()) << b.caption;
    }
}

TEST_F(QtDialogs, FileDialogsStartInTheUsersFoldersAndThenTheLastOneUsed)
{
    QTemporaryDir own, last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString fallback = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    EXPECT_EQ(FileDialogStartFolder(own.path(), last.path()), own.path());
    EXPECT_EQ(FileDialogStartFolder("", last.path()), last.path());
    EXPECT_EQ(FileDialogStartFolder(own.filePath("gone"), ""), fallback);

    // The picture dialog: its own filter and extension, in the user's folder.
    FileDialogSettings picture{"保存：保存为bmp", 1, "bmp", "bmp", {}, {}};
    QString startedIn;
    QStringList filters;
    WhenUp<QFileDialog>([&](QFileDialog& dialog) {
        startedIn = dialog.directory().absolutePath();
        filters = dialog.nameFilters();
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        dialog.selectFile(last.filePath("figure"));
        static_cast<QDialog&>(dialog).accept();   // QFileDialog's own, as its button does
    });
    ASSERT_TRUE(ui.ShowFileDialog(nullptr, picture));
    EXPECT_EQ(QDir(startedIn), QDir(fallback));
    EXPECT_NE(QDir(startedIn), QDir(QCoreApplication::applicationDirPath()));
    EXPECT_EQ(filters, QStringList{"bmp (*.bmp)"});
    EXPECT_EQ(picture.fileName, last.filePath("figure.bmp"));

    // A grid dialog of any window then opens where the user last went.
    FileDialogSettings grid{"请输入欲打开的文件名：", 0, {}, {}, {}, {}};
    WhenUp<QFileDialog>([&](QFileDialog& dialog) {
        startedIn = dialog.directory().absolutePath();
        dialog.reject();
    });
    EXPECT_FALSE(ui.ShowFileDialog(nullptr, grid));
    EXPECT_EQ(QDir(startedIn), QDir(last.path()));
}

TEST_F(QtDialogs, ReplacingAFileAsksInChineseAndNoKeepsIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.grd");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("job");
    file.close();
    FileDialogSettings settings{"请输入欲保存到的文件名：", 1, "文件(*.grd)|*.grd", "grd", {}, path};
    QString question;
    WhenUp<QMessageBox>([&](QMessageBox& box) {
        question = box.text();
        box.button(QMessageBox::No)->click();
        // The file dialog stays up after No: close it as the user would.
        WhenUp<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    });
    WhenUp<QFileDialog>([](QFileDialog& dialog) { static_cast<QDialog&>(dialog).accept(); });
    EXPECT_FALSE(ui.ShowFileDialog(nullptr, settings));
    EXPECT_TRUE(question.contains("a.grd")) << question.toStdString();
    EXPECT_TRUE(HasChinese(question)) << question.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "job");
}

// Short work shows nothing; once it has run half a second the dialog is up
// over its window, and its cancel button stops the work at the next step.
TEST_F(QtDialogs, ProgressShowsAfterHalfASecondAndItsCancelStopsTheWork)
{
    QWidget window;
    window.show();
    {
        const std::unique_ptr<Progress> progress = ui.StartProgress(&window, "正在计算…", 100);
        EXPECT_TRUE(progress->Step(10));
        auto* dialog = window.findChild<QProgressDialog*>();
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(dialog->isVisible());
        QThread::msleep(600);
        EXPECT_TRUE(progress->Step(20));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->labelText(), "正在计算…");
        auto* cancel = dialog->findChild<QPushButton*>();
        ASSERT_TRUE(cancel);
        EXPECT_EQ(cancel->text(), "取消");
        cancel->click();
        EXPECT_FALSE(progress->Step(30));
        EXPECT_FALSE(progress->Step(40));
    }
    EXPECT_FALSE(window.findChild<QProgressDialog*>());
}

// A message that ends short work runs its own event loop past the delay:
// the progress stays hidden, or it would cover the message.
TEST_F(QtDialogs, ProgressIsNeverShownOverAMessageThatEndsTheWork)
{
    QWidget window;
    window.show();
    const std::unique_ptr<Progress> progress = ui.StartProgress(&window, "正在输出到Execl…", 100);
    EXPECT_TRUE(progress->Step(10));
    bool progressUp = true;
    WhenUp<QMessageBox>([&](QMessageBox& box) {
        QTimer::singleShot(QtUi::DefaultProgressDelay + 100, &box, [&] {
            progressUp = window.findChild<QProgressDialog*>()->isVisible();
            box.accept();
        });
    });
    ui.Message("工作簿文件写入失败！", MessageCode::Error, "错误");
    EXPECT_FALSE(progressUp);
}
