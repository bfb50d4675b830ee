// The launcher's picture covers the whole window, down to its lower edge.
#include "platform/ScriptedUi.h"
#include "shell/MainWindow.h"
#include "toolframe/ProgramState.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(LauncherPicture, RowsBelowThePictureContinueItsLastRow)
{
    QTemporaryDir programDir;
    ProgramState state;
    ScriptedUi ui;
    ui.programDirectory = programDir.path();
    MainWindow main(state, ui);
    main.OnCreated();
    const QImage shown = main.grab().toImage();
    const QImage& picture = main.Surface();
    ASSERT_LT(picture.height(), shown.height());
    // Left of the buttons, where nothing covers the picture.
    for (int x : {4, 10}) {
        const QColor last = picture.pixelColor(x, picture.height() - 1);
        for (int y = picture.height(); y < shown.height(); ++y)
            EXPECT_EQ(shown.pixelColor(x, y), last) << x << "," << y;
    }
}
