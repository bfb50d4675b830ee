#pragma once
// Registers the stand-in programs under the ProgIDs the drivers ask for, as
// installing them would. The program calls it once at start-up.

void RegisterStandinPrograms();

class Ui;
// The stand-ins show their own failures (a file that cannot be written, a
// workbook refused …) through this Ui, as a program on the desktop would;
// without one they only log them. The caller keeps it alive until reset.
void SetStandinMessages(Ui* ui);
