#pragma once
// Registers the stand-in programs under the ProgIDs the drivers ask for, as
// installing them would. The program calls it once at start-up.

#include <QStringList>

void RegisterStandinPrograms();

class Ui;
// The stand-ins show their own failures (a file that cannot be written, a
// workbook refused …) through this Ui, as a program on the desktop would;
// without one they only log them. The caller keeps it alive until reset.
void SetStandinMessages(Ui* ui);

class QWidget;
// The window the stand-ins show their own progress over, as a program's
// dialog sits over the window that asked: the tool window open now, so that
// it takes no input while the stand-in works. Forgotten when it is destroyed.
void SetStandinWindow(QWidget* window);

// Every file the stand-ins wrote (drawings and workbooks alike) since the
// program started or the list was last forgotten, in order of first writing.
QStringList WrittenStandinFiles();
void ForgetWrittenStandinFiles();
