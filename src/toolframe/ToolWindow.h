#pragma once
// The common shape of the ten tool windows: a grid bound to its sheet, a menu
// bar from the window's traits, and in seven windows a canvas with its column
// of picture buttons. Menu items and buttons run named commands, so every
// shared command is written once and each tool binds its own handlers.

#include "platform/Ui.h"
#include "toolframe/DmsText.h"
#include "toolframe/WindowTraits.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <optional>

class Canvas;
class PictureButton;
class QLabel;
class QMenu;
class QScrollArea;
class QtCanvas;
class Sheet;
class SheetView;
struct ProgramState;
struct WindowFileState;

// Whether a compute needs a cell: an optional cell left empty reads as 0.
enum class CellNeed { Required, Optional };

class ToolWindow : public QMainWindow {
    Q_OBJECT
public:
    ToolWindow(WindowKind kind, ProgramState& state, Ui& ui, QWidget* parent = nullptr);
    ~ToolWindow() override;

    WindowKind Kind() const { return kind_; }
    const WindowTraits& Traits() const { return TraitsOf(kind_); }
    ProgramState& State() { return state_; }
    Ui& UI() { return ui_; }
    Sheet& Grid() { return *sheet_; }                 // "数据源1"
    SheetView* GridView() { return view_; }           // "表格1"
    // The canvas the figure commands draw on ("画板1"); null without one.
    Canvas* CanvasControl() { return canvas_; }
    QtCanvas* CanvasWidget() { return canvasWidget_; }
    // Tests may draw on a recording canvas instead of the widget's picture.
    void UseCanvas(Canvas* canvas) { canvas_ = canvas; }
    // The controls' surface; it scrolls when the window is smaller than
    // the layout.
    QWidget* Client() { return client_; }
    QScrollArea* ClientArea() { return clientArea_; }
    // The grid's box by the layout; the part shown ends at the client area.
    QRect GridBox() const { return gridBox_; }
    WindowFileState& FileState();
    // Whether the window saves and opens grid files (all but the zone window).
    bool HasGridFiles() const;
    // The grid file dialog; the picture dialog keeps its settings apart.
    FileDialogSettings& FileDialog() { return fileDialog_; }

    // Runs the created handler as the window opens: layout and template. The
    // template writes do not count as changes of the grid.
    void Create();
    // The window's created handler; also re-run after an angle-range message.
    virtual void OnCreated() = 0;

    // Named commands of menu items and buttons.
    void BindCommand(const QString& name, std::function<void()> handler);
    // Runs a bound command, after the cell being edited has taken what was
    // typed; false when nothing is bound to the name or another command of
    // the window is still running.
    bool RunCommand(const QString& name);
    // Puts the grid and its modified flag back as the running command found
    // them: for work the user cancelled after it began writing.
    void UndoCommandChanges();
    bool HasCommand(const QString& name) const;
    // The menu action at "heading/item", or null.
    QAction* MenuAction(const QString& path) const;
    QMenu* MenuNamed(const QString& heading) const;
    PictureButton* Button(const QString& controlName) const;

    // A run that would grow the grid to lastRow rows beyond the sheet's
    // limit is refused with a message before anything is written; false then.
    // Takes a double so a count from huge or non-finite inputs is judged too.
    bool CheckRowsToWrite(double lastRow);

    // Input cells. The angle of a cell in decimal degrees; nullopt, after a
    // message, when the cell is not an angle, a part is out of range or a
    // required cell is empty: the caller's run stops there.
    std::optional<double> ParseDmsCell(int row, int col, CellNeed need = CellNeed::Optional);
    // The number of a cell as ReadNumberText reads it; nullopt, after a
    // message naming the cell, when it is not a number or, if required, empty.
    std::optional<double> ParseNumberCell(int row, int col, CellNeed need);
    // A cell's message, after the alert sound.
    void WarnCell(const CellMessage& message, int code = MessageCode::Ok);
    void SplitDms(double angle);
    DmsParts& dmsParts();

    // Grid file commands.
    int SaveFile();
    void LoadFile(const QString& name);
    int ConfirmDiscardChanges();
    void OnSaveSelected();
    void OnOpenSelected();
    void OnCloseSelected();
    // Destroys (closes) the window as the platform's window destroy does.
    void DestroyWindow();

    void OnGridRightPressed(QPoint globalPosition);

    // Grid edit and print commands, buttons, small menu commands and the
    // demonstration video (ToolWindowCommands.cpp; members by window in
    // SharedCommandTables.cpp).
    void OnPrintSelected();
    void OnPrintPreviewSelected();
    void OnCopySelected();
    void OnPasteSelected();
    void OnClearContentsSelected();
    void OnAddGridLinesSelected();
    void OnRemoveGridLinesSelected();
    void OnClearDataClicked();
    void OnExitWindowClicked();
    void OnFillDmsUnitSelected();
    void OnAboutSelected();
    void OnTextSizeSelected();
    void OnShowDemoSelected();
    void OnCloseDemoSelected();
    // The arbitrary-alignment window's row and single-cell clipboard commands.
    void OnAddRowsSelected();
    void OnCopyToClipboardSelected();
    void OnPasteFromClipboardSelected();
    // "播放器1", made on first use.
    VideoPlayer& DemoPlayer();

    // Canvas figure (PlotPoints.cpp, WheelZoom.cpp, ToolWindowCanvas.cpp).
    void PlotPoints(std::vector<float>& horizontal, std::vector<float>& vertical, int count);
    void OnCanvasWheel(int distance, QPoint mouse);
    void OnCanvasLeftPressed();
    void OnClearCanvasClicked();
    void OnFullScreenClicked();
    void OnExitFullScreenClicked();
    void OnSavePictureClicked();
    void OnPrintPictureClicked();
    void OnFullScreenMenuSelected();
    void OnClearCanvasMenuSelected();
    void OnLabelCoordinatesMenuSelected();
    void OnSavePictureMenuSelected();
    void OnExitFullScreenMenuSelected();
    void OnPrintPictureMenuSelected();

protected:
    // Common layout of the canvas windows, and of the windows without one.
    void ApplyCommonLayout();
    // Moves a control and keeps every control within reach.
    void Place(QWidget* control, int left, int top, int width, int height);
    // Grid template helpers.
    void WriteTitle(const QString& title, int lastColumn, int colour = 0);
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    // The composite and circular curve windows keep the parts of the angle
    // they parsed last in their dmsParts.
    void KeepParsedDmsParts(const DmsFields& fields);
    void PlaceGrid(int left, int top, int width, int height);
    // The client is never smaller than the controls on it, so the scroll
    // area reaches them all.
    void FitClient();
    // Shows the part of the grid's box that lies within the client area.
    void FitGrid();
    void BuildMenus();
    // Runs a command; out of memory, the grid and its modified flag go back
    // to what they were before it, and the user is told.
    void RunRestoringTheGrid(const std::function<void()>& handler);
    // Bind the shared commands of menus and buttons (one file each).
    void BindSharedCommands();   // ToolWindowCommands.cpp: edit, print, buttons, dialogs, demo
    void BindCanvasCommands();   // ToolWindowCanvas.cpp: plot, labels, zoom, canvas commands
    // Runs a bound handler; commands that forward to another call it directly.
    void RunBoundCommand(const QString& name);

    WindowKind kind_;
    ProgramState& state_;
    Ui& ui_;
    QWidget* client_ = nullptr;
    QScrollArea* clientArea_ = nullptr;
    QRect gridBox_;
    Sheet* sheet_ = nullptr;
    SheetView* view_ = nullptr;
    QtCanvas* canvasWidget_ = nullptr;
    Canvas* canvas_ = nullptr;
    FileDialogSettings fileDialog_;
    FileDialogSettings pictureDialog_;
    std::map<QString, std::function<void()>> commands_;
    std::map<QString, QMenu*> menus_;
    std::map<QString, PictureButton*> buttons_;
    std::unique_ptr<VideoPlayer> player_;
    bool creating_ = false;
    bool commandRunning_ = false;
    // While a command runs: what puts its changes back.
    std::function<void()> undoCommand_;
};

// Spaced title text: "坐标正算" -> "坐 标 正 算".
QString SpacedTitle(const QString& title);
