#pragma once
// The process entry and the program-wide state's life.

struct ProgramState;
class Ui;

int ProgramEntry(int argc, char** argv);
// A write past the file-size limit then fails (EFBIG), and its writer says
// so, instead of the signal ending the program with its work unsaved.
void IgnoreFileSizeSignal();
// Builds the program-wide records; returns 0.
int InitGlobals(ProgramState& state);
// The exit clean-up: releases every automation object the drivers hold.
void ReleaseGlobals(ProgramState& state);
int RunStartupRoutine();
void StartupRoutine();
// The application font: explicit CJK families so Chinese glyphs are chosen.
void SetApplicationFont();
// Every window's icon: the program's, at each of its drawn sizes.
void SetApplicationIcon();
// Starts the thread Qt's image work waits for, once, before the first
// window that paints large images; ends the program with a word (and a
// message box over `ui`) when it cannot be had.
void StartImageThreads(Ui* ui = nullptr);
