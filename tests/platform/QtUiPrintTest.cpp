// The real print set-up and print preview dialogs, closed by a timer.
#include "platform/QtUi.h"
#include "platform/Sheet.h"
#include "support/ModalDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Runs `inspect` on the modal dialog once it is up, then rejects it.
void WhenTheDialogIsUp(const std::function<void(QDialog&)>& inspect)
{
    WhenUp<QDialog>([inspect](QDialog& dialog) {
        inspect(dialog);
        dialog.reject();
    });
}
}  // namespace

TEST(QtUiPrinting, CancellingThePrintSetUpPrintsNothing)
{
    QtUi ui;
    Sheet sheet(10, 5);
    sheet.SetText(2, 2, "x");
    bool shown = false;
    WhenTheDialogIsUp([&](QDialog&) { shown = true; });
    EXPECT_FALSE(ui.PrintSheet(nullptr, sheet));
    EXPECT_TRUE(shown);
}

TEST(QtUiPrinting, ThePreviewShowsTheSheetsPages)
{
    QtUi ui;
    Sheet sheet(300, 5);
    for (int r = 1; r <= 300; ++r)
        sheet.SetText(r, 1, QString::number(r));
    int pages = 0;
    WhenTheDialogIsUp([&](QDialog& dialog) {
        if (auto* preview = dialog.findChild<QPrintPreviewWidget*>())
            pages = preview->pageCount();
    });
    ui.PreviewSheet(nullptr, sheet);
    EXPECT_GT(pages, 1);
}
