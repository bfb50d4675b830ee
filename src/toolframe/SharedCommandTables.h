#pragma once
// The members of the shared edit, print, button, small menu and
// demonstration commands: what differs between the windows, as data.

#include "platform/Sheet.h"
#include "platform/Ui.h"
#include "toolframe/WindowKind.h"

#include <QString>
#include <optional>

enum class PrintPreparation {
    None,
    WholeSheetBlack,        // the whole sheet prints in black text
    TitleRowsBlack,         // rows 1-3 print in black text
    FigureFirst,            // the figure page, then the grid
    ClickSound,
};

struct ClearDataMembers {
    Sound sound;
    int row;
    int col;
    int columns;   // 0: every column
};

struct FillUnitMembers {
    SheetBlock cells;
    bool red;      // text colour red on the cells as well
    bool sound;    // ClickSound first
};

struct SharedCommandMembers {
    WindowKind kind;
    bool gridCommands;      // grid files, print, preview, copy, paste
    PrintPreparation print;
    bool copySound;         // ClickSound before copy and paste
    bool clearContents;
    bool gridLines;         // add and remove border lines
    std::optional<ClearDataMembers> clearData;
    std::optional<int> exitDelay;   // the exit command and its wait in ms
    std::optional<FillUnitMembers> fillUnit;
    bool about;
    bool textSize;
    bool rowAndClipboardCommands;   // add rows, single-cell clipboard copy and paste
    QString demoFile;
};

const SharedCommandMembers& SharedMembersOf(WindowKind kind);
