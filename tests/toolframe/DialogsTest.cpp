/*
 * Tests the three small dialogs against a ProgramState and a ScriptedUi that records sounds and
 * messages. Both are held in the Dialogs fixture and shared by every dialog a test makes.
 * ExpectForm compares a dialog's caption, its geometry at (50, 50), and each named control's
 * geometry and text. TypeAndPress drives the edit box and a button the way a user does. The number
 * dialogs are expected to write AddRowsCount or DrawingTextHeight only when confirmed by button or
 * Enter, and to show their template text each time one is constructed; closing by the frame or by
 * reject leaves the state untouched and plays no sound.
 */
#include "platform/ScriptedUi.h"
#include "toolframe/AboutDialog.h"
#include "toolframe/AddRowsDialog.h"
#include "toolframe/ProgramState.h"
#include "toolframe/TextSizeDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// One expected control: its object name, geometry and text. A null text skips the text comparison.
struct Control {
    const char* name;
    QRect geometry;
    const char* text;
};

// Each control is looked up by object name. A missing one ends this helper through ASSERT_NE,
// which returns only from this void function, so the calling test goes on. Only labels, line edits
// and push buttons yield a text; any other widget compares as empty.
void ExpectForm(const QDialog& dialog, const char* caption, QSize size, std::initializer_list<Control> controls)
{
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(caption));
    EXPECT_EQ(dialog.geometry(), QRect(QPoint(50, 50), size));
    for (const Control& c : controls) {
        const auto* widget = dialog.findChild<QWidget*>(QString::fromUtf8(c.name));
        ASSERT_NE(widget, nullptr) << c.name;
        EXPECT_EQ(widget->geometry(), c.geometry) << c.name;
        QString text;
        if (auto* label = qobject_cast<const QLabel*>(widget))
            text = label->text();
        else if (auto* edit = qobject_cast<const QLineEdit*>(widget))
            text = edit->text();
        else if (auto* button = qobject_cast<const QPushButton*>(widget))
            text = button->text();
        if (c.text) {
            EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.name;
        }
    }
}

// Types into the dialog's edit box and presses the button, as a user would.
void TypeAndPress(QDialog& dialog, const char* text, const char* button)
{
    // Shown first, as a user would see it; the tests later check that the press hides it again.
    dialog.show();
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("编辑框1"));
    // Cleared so the typed text replaces the dialog's template, for example the 2 the text-size
    // dialog starts with.
    edit->clear();
    const QString typed = QString::fromUtf8(text);
    // QTest types ASCII keys only; other characters go in as an input method would.
    if (typed.toLatin1() == typed.toUtf8())
        QTest::keyClicks(edit, typed);
    else
        edit->insert(typed);
    // The button is found by object name, not by its shown text, which may carry extra spaces.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromUtf8(button)), Qt::LeftButton);
}

// Both members live for the whole test, so a value one dialog writes is what the next dialog in
// the same test sees, and sounds and messages pile up.
struct Dialogs : ::testing::Test {
    ProgramState state;
    ScriptedUi ui;
};
}  // namespace

TEST_F(Dialogs, FormsHaveTheirPlacesCaptionsAndControls)
{
    AddRowsDialog rows(state, ui);
    ExpectForm(rows, "增加表格的行数", {321, 182},
               {{"标签1", {16, 24, 104, 40}, "增加表格行数"},
                {"编辑框1", {120, 24, 88, 40}, ""},
                {"标签2", {208, 24, 32, 40}, "行"},
                {"确定", {88, 80, 136, 48}, "确  定"}});
    TextSizeDialog size(state, ui);
    ExpectForm(size, "文字大小修改", {380, 250},
               {{"编辑框1", {104, 64, 80, 32}, "2"}, {"标签1", {200, 64, 48, 32}, "号字"}, {"按钮1", {248, 144, 80, 32}, "确定"}});
    AboutDialog about;
    ExpectForm(about, "岚禾公路测量软件", {465, 365}, {{"标签1", {80, 16, 304, 224}, nullptr}, {"按钮1", {184, 264, 80, 32}, "关 闭"}});
    // The label's expected text is null above, so here it is only required to be non-empty.
    EXPECT_FALSE(about.findChild<QLabel*>(QStringLiteral("标签1"))->text().isEmpty());
}

TEST_F(Dialogs, AddRowsTakesTheTruncatedNumberOfTheText)
{
    // Each text is expected to give its leading number truncated toward zero: 12.7 gives 12 and -3
    // gives -3. An empty box or a letter gives 0, and 7abc keeps its 7. Every case is accepted.
    const struct {
        const char* typed;
        int rows;
    } cases[] = {{"5", 5}, {"12.7", 12}, {"-3", -3}, {"", 0}, {"行", 0}, {"7abc", 7}};
    for (const auto& c : cases) {
        // Reset to 99 each round, so a result of 0 shows that the dialog wrote it rather than
        // keeping an earlier value.
        state.AddRowsCount = 99;
        AddRowsDialog dialog(state, ui);
        TypeAndPress(dialog, c.typed, "确定");
        EXPECT_EQ(state.AddRowsCount, c.rows) << c.typed;
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.isVisible());
    }
    // One ClickSound per confirmed dialog: six cases, six sounds.
    EXPECT_EQ(ui.sounds.size(), 6);
    EXPECT_EQ(ui.sounds.first(), "ClickSound");
}

TEST_F(Dialogs, AddRowsGivesTheEditBoxTheFocus)
{
    AddRowsDialog dialog(state, ui);
    dialog.show();
    dialog.activateWindow();
    // The wait lets the dialog finish activating before the focus widget is read.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QLineEdit*>(QStringLiteral("编辑框1")));
}

// A height that is not positive is refused and the previous one kept.
TEST_F(Dialogs, TextSizeTakesAPositiveNumberUnroundedAndRefusesTheRest)
{
    // The cases run in order against one state. 3.9 is taken unrounded, the four refusals that
    // follow leave it at 3.9, and 5 then replaces it.
    const struct {
        const char* typed;
        double height;
        bool accepted;
    } cases[] = {{"3.9", 3.9, true}, {"0", 3.9, false}, {"", 3.9, false}, {"-1.5", 3.9, false},
                 {"高", 3.9, false}, {"5", 5, true}};
    for (const auto& c : cases) {
        // Cleared per case so that each refusal is counted as exactly one message.
        ui.messages.clear();
        TextSizeDialog dialog(state, ui);
        TypeAndPress(dialog, c.typed, "按钮1");
        EXPECT_DOUBLE_EQ(state.DrawingTextHeight, c.height) << c.typed;
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.typed;
        EXPECT_EQ(ui.messages.size(), c.accepted ? 0u : 1u) << c.typed;
        if (!c.accepted) {
            EXPECT_EQ(ui.messages[0].text, "文字大小必须大于0，请重新输入！");
        }
    }
    // Every press clicks, six in all, and only the four refusals add an AlertSound.
    EXPECT_EQ(ui.sounds.count("ClickSound"), 6);
    EXPECT_EQ(ui.sounds.count("AlertSound"), 4);
}

TEST_F(Dialogs, EnterInTheEditBoxConfirmsBothNumberDialogs)
{
    // Main-keyboard Return and keypad Enter are each tried on one of the two dialogs, and both
    // must accept and hide it.
    const auto typeAndEnter = [](QDialog& dialog, const char* text, Qt::Key key) {
        dialog.show();
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("编辑框1"));
        edit->clear();
        QTest::keyClicks(edit, QString::fromUtf8(text));
        QTest::keyClick(edit, key);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << text;
        EXPECT_FALSE(dialog.isVisible()) << text;
    };
    AddRowsDialog rows(state, ui);
    typeAndEnter(rows, "7", Qt::Key_Return);
    TextSizeDialog size(state, ui);
    typeAndEnter(size, "3.5", Qt::Key_Enter);
    EXPECT_EQ(state.AddRowsCount, 7);
    EXPECT_DOUBLE_EQ(state.DrawingTextHeight, 3.5);
    // Confirming by key plays the same single ClickSound as the button, once per dialog.
    EXPECT_EQ(ui.sounds, (QStringList{"ClickSound", "ClickSound"}));
}

TEST_F(Dialogs, ClosingByTheFrameKeepsTheValueAndReopeningStartsAfresh)
{
    // Non-default values, so the checks below show that neither abandoned dialog wrote the 8 typed
    // into it.
    state.DrawingTextHeight = 5;
    state.AddRowsCount = 4;
    {
        TextSizeDialog dialog(state, ui);
        dialog.show();
        // The box shows its template 2, not the stored 5.
        EXPECT_EQ(dialog.findChild<QLineEdit*>()->text(), "2");
        dialog.findChild<QLineEdit*>()->setText("8");
        // close() is the frame's way out; the add-rows dialog below is left through reject()
        // instead.
        dialog.close();
    }
    {
        AddRowsDialog dialog(state, ui);
        dialog.show();
        dialog.findChild<QLineEdit*>()->setText("8");
        dialog.reject();
    }
    EXPECT_EQ(state.DrawingTextHeight, 5);
    EXPECT_EQ(state.AddRowsCount, 4);
    // New dialogs show their templates again, not the abandoned 8.
    TextSizeDialog again(state, ui);
    EXPECT_EQ(again.findChild<QLineEdit*>()->text(), "2");
    AddRowsDialog rowsAgain(state, ui);
    EXPECT_EQ(rowsAgain.findChild<QLineEdit*>()->text(), "");
    // No dialog was confirmed, so no ClickSound was played.
    EXPECT_TRUE(ui.sounds.isEmpty());
}

TEST_F(Dialogs, AboutClosesWithoutSound)
{
    AboutDialog dialog;
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("按钮1")), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    // The about dialog is never given the fixture's ui, and its close button must leave that ui
    // silent.
    EXPECT_TRUE(ui.sounds.isEmpty());
}
