// Qt's own dialogs as the program shows them, over a tool window: the
// unsaved-changes question, the save dialog and the print set-up, all in
// Chinese. With LANHE_SCREENS_DIR set (take-dialog-screens.sh, under Xvfb
// with a window manager) each is also shot from the screen into
// <dir>/dialogs/.

#include "control/ForwardCalcWindow.h"
#include "platform/QtUi.h"
#include "platform/Sheet.h"
#include "shell/ProgramEntry.h"
#include "support/ModalDialogs.h"
#include "toolframe/ProgramState.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The worded buttons of a dialog (not "..."), all of which must be Chinese.
void ExpectChineseButtons(QWidget& dialog)
{
    int worded = 0;
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        const QString text = button->text();
        if (!button->isVisible() || std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }))
            continue;
        ++worded;
        EXPECT_TRUE(HasChinese(text)) << text.toStdString();
    }
    EXPECT_GT(worded, 0);
}

// The whole screen, frames included, as the user sees it.
void Shoot(const char* name)
{
    const QString root = qEnvironmentVariable("LANHE_SCREENS_DIR");
    if (root.isEmpty())
        return;
    QTest::qWait(500);   // let the dialog paint and the window manager frame it
    const QString folder = root + QStringLiteral("/dialogs");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(QProcess::execute("import", {"-window", "root", folder + "/" + name + ".png"}), 0);
}

struct DialogScreens : ::testing::Test {
    void SetUp() override
    {
        SetApplicationFont();
        ASSERT_TRUE(InstallQtTranslations());
        window = std::make_unique<ForwardCalcWindow>(state, ui);
        window->Create();
        window->show();
        window->Grid().SetText(3, 1, QStringLiteral("1000"));
        window->Grid().SetText(3, 2, QStringLiteral("2000"));
    }
    ProgramState state;
    QtUi ui;
    std::unique_ptr<ForwardCalcWindow> window;
};

}  // namespace

TEST_F(DialogScreens, TheUnsavedChangesQuestion)
{
    QString text;
    WhenUp<QMessageBox>([&](QMessageBox& box) {
        text = box.text();
        ExpectChineseButtons(box);
        Shoot("message-box");
        box.button(QMessageBox::Cancel)->click();
    });
    window->MenuAction(QStringLiteral("文件/打开"))->trigger();
    EXPECT_EQ(text, "文件已经被修改，是否保存？");
}

TEST_F(DialogScreens, TheSaveDialog)
{
    QString title;
    WhenUp<QFileDialog>([&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        ExpectChineseButtons(dialog);
        Shoot("file-dialog");
        dialog.reject();
    });
    window->MenuAction(QStringLiteral("文件/保存"))->trigger();
    EXPECT_EQ(title, "请输入欲保存到的文件名：");
}

TEST_F(DialogScreens, ThePrintSetUp)
{
    QString title;
    WhenUp<QPrintDialog>([&](QPrintDialog& dialog) {
        title = dialog.windowTitle();
        ExpectChineseButtons(dialog);
        Shoot("print-setup");
        dialog.reject();
    });
    window->MenuAction(QStringLiteral("文件/打印"))->trigger();
    EXPECT_TRUE(HasChinese(title)) << title.toStdString();
}
