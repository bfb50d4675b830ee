#pragma once
// What differs between the ten tool windows, as data: captions, controls,
// menus, sheet size and the members of the shared commands.

#include "toolframe/WindowKind.h"

#include <QString>
#include <vector>

struct MenuItemSpec {
    QString caption;   // "-" for a separator
    QString command;   // the handler's name; empty: the item has no handler
};

struct MenuHeadingSpec {
    QString caption;
    std::vector<MenuItemSpec> items;
};

struct WindowTraits {
    WindowKind kind;
    QString caption;
    bool hasCanvas;
    int sheetRows;
    int sheetColumns;
    // Text of "透明标签1".
    QString canvasPanelText;
    // The seven canvas picture buttons, top to bottom (control names).
    std::vector<QString> canvasButtons;
    // Grid-file dialog settings of the window's form.
    QString fileFilter;
    QString fileDefaultExtension;
    std::vector<MenuHeadingSpec> menus;
};

const WindowTraits& TraitsOf(WindowKind kind);

// The command a picture button runs ("画图按钮1" -> "OnDrawClicked").
QString ButtonCommand(const QString& controlName);
