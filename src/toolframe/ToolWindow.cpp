/*
 * Builds a tool window from its kind's traits. The controls are a scrollable client surface
 * holding the grid view and, for canvas kinds, sunken panels, the canvas and picture buttons, plus
 * a menu bar whose items and buttons all run named commands from one map. RunCommand commits the
 * cell being typed in and refuses a second command while one runs. It then snapshots the sheet, so
 * an out-of-memory failure or a user cancel can put the grid and its modified flag back. Layout
 * goes through Place and PlaceGrid, which grow the client to hold every visible control and then
 * clip the grid's box to the client. Create must follow construction, so the template writes of
 * OnCreated happen with creating_ set and do not mark the file modified. Closing asks about
 * unsaved work and keeps a copy of the sheet in the per-kind file state.
 */
#include "toolframe/ToolWindow.h"

#include "platform/Numbers.h"
#include "platform/PictureButton.h"
#include "platform/QtCanvas.h"
#include "platform/Sheet.h"
#include "platform/SheetLimits.h"
#include "platform/SheetView.h"
#include "platform/VectorState.h"
#include "toolframe/GridFileCommands.h"
#include "toolframe/OutOfMemory.h"
#include "toolframe/ProgramState.h"
#include "toolframe/SharedCommandTables.h"

#include <QCloseEvent>
#include <QScopedValueRollback>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QScrollArea>

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>

namespace {
// The left column of canvas buttons: the i-th name in the traits' canvasButtons takes the i-th
// top, 36 pixels apart.
constexpr int CanvasButtonLeft = 14;
constexpr int CanvasButtonTops[] = {62, 98, 134, 170, 206, 242, 278};
// The three buttons stacked at the window's right edge. StackButtonTops gives their tops by the
// same index.
const char* const StackButtons[] = {"点此计算", "清数", "退出窗口"};
constexpr int StackButtonTops[] = {202, 240, 278};
// The layout's margin at the grid's left, kept at the client's right and
// bottom edges too.
constexpr int ClientMargin = 5;
// What the grid shows at least, below its top, with its scroll bars.
constexpr int GridLeastHeight = 120;

// The keys a spreadsheet user expects on the grid's block commands, shown
// beside the menu items that run them.
const struct {
    const char* command;
    QKeySequence::StandardKey key;
} MenuShortcuts[] = {
    {"OnCopySelected", QKeySequence::Copy},
    {"OnPasteSelected", QKeySequence::Paste},
};

// The controls' surface, which tells the window when it is shown and when
// its size changes (the first size comes while it is not yet shown).
class ClientSurface : public QWidget {
public:
    using QWidget::QWidget;
    // Set by BuildControls to FitGrid, and called after every resize and every show.
    std::function<void()> resized;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (resized)
            resized();
    }
    // FitGrid does nothing while the client is hidden, so the show repeats the fit that the first
    // resize could not do.
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (resized)
            resized();
    }
};
}  // namespace

// Controls come before menus and bindings. BindCanvasCommands tests canvasWidget_ and the
// ContentsChanged connection needs sheet_, so both depend on BuildControls having run.
ToolWindow::ToolWindow(WindowKind kind, ProgramState& state, Ui& ui, QWidget* parent)
    : QMainWindow(parent), kind_(kind), state_(state), ui_(ui)
{
    setObjectName(WindowClassName(kind));
    setWindowTitle(Traits().caption);
    // Only the grid file dialog takes the traits' filter; the picture dialog keeps its own
    // settings.
    fileDialog_.filter = Traits().fileFilter;
    fileDialog_.defaultExtension = Traits().fileDefaultExtension;
    // A fresh grid belongs to no file yet: its first save must not write
    // over the file of the last opening.
    FileState().ForgetFile();
    BuildControls();
    BuildMenus();

    // Open, save and close are bound only for windows whose table entry has gridCommands. Their
    // menu items elsewhere find nothing bound, and RunCommand returns false for them.
    if (HasGridFiles()) {
        BindCommand("OnOpenSelected", [this] { OnOpenSelected(); });
        BindCommand("OnSaveSelected", [this] { OnSaveSelected(); });
        BindCommand("OnCloseSelected", [this] { OnCloseSelected(); });
    }
    BindSharedCommands();
    BindCanvasCommands();

    // Sheet changes made while Create runs the template leave the modified flag alone. Any later
    // change sets it to 1.
    connect(sheet_, &Sheet::ContentsChanged, this, [this] {
        if (!creating_)
            FileState().modified = 1;
    });
}

ToolWindow::~ToolWindow() = default;

WindowFileState& ToolWindow::FileState()
{
    // The file state lives in ProgramState, looked up by kind, not in the window object.
    return state_.FileState(kind_);
}

bool ToolWindow::HasGridFiles() const
{
    return SharedMembersOf(kind_).gridCommands;
}

void ToolWindow::BuildControls()
{
    // widgetResizable lets the surface follow the viewport's size. FitClient's minimum size is
    // what makes the scroll bars appear when the window is smaller than the layout.
    auto* client = new ClientSurface;
    client->resized = [this] { FitGrid(); };
    client_ = client;
    clientArea_ = new QScrollArea(this);
    clientArea_->setFrameShape(QFrame::NoFrame);
    clientArea_->setWidgetResizable(true);
    clientArea_->setWidget(client_);
    setCentralWidget(clientArea_);
    // The sheet's parent is the window, not the client, so findChildren on the client never meets
    // it.
    sheet_ = new Sheet(Traits().sheetRows, Traits().sheetColumns, this);
    sheet_->setObjectName(QStringLiteral("数据源1"));

    if (Traits().hasCanvas) {
        // Creation order is stacking order: panels first, canvas and buttons over them.
        for (const char* name : {"横幅", "图形操作板", "底框"}) {
            auto* label = new QLabel(client_);
            label->setObjectName(QString::fromUtf8(name));
            label->setFrameShape(QFrame::Panel);
            label->setFrameShadow(QFrame::Sunken);
        }
        canvasWidget_ = new QtCanvas(client_);
        canvasWidget_->setObjectName(QStringLiteral("画板1"));
        canvas_ = canvasWidget_;
        auto* label1 = new QLabel(Traits().canvasPanelText, client_);
        label1->setObjectName(QStringLiteral("透明标签1"));
        auto* label2 = new QLabel(QStringLiteral("计算表格操作板"), client_);
        label2->setObjectName(QStringLiteral("透明标签2"));
        for (const QString& name : Traits().canvasButtons) {
            // Only the button named "画图按钮" takes a different picture name; every other button's
            // picture has its control's name.
            const QString picture = name == QStringLiteral("画图按钮") ? QStringLiteral("画图按钮1") : name;
            auto* button = new PictureButton(QStringLiteral("toolframe"), picture, name, client_);
            buttons_[name] = button;
        }
        for (const char* name : StackButtons) {
            const QString control = QString::fromUtf8(name);
            buttons_[control] = new PictureButton(QStringLiteral("toolframe"), control, control, client_);
        }
        // Every button runs the command that ButtonCommand names through RunCommand, with its
        // guards. A name with nothing bound does nothing.
        for (auto& [name, button] : buttons_) {
            const QString command = ButtonCommand(name);
            connect(button, &QAbstractButton::clicked, this, [this, command] { RunCommand(command); });
        }
    }

    // Made after the canvas controls, so where the grid and canvas overlap the grid is on top
    // until RaiseCanvas changes the order.
    view_ = new SheetView(sheet_, client_);
    view_->setObjectName(QStringLiteral("表格1"));
    connect(view_, &SheetView::RightPressed, this, &ToolWindow::OnGridRightPressed);
}

void ToolWindow::BuildMenus()
{
    // Each heading is kept in menus_ by caption for MenuNamed. An item captioned "-" becomes a
    // separator, and an item with an empty command does nothing when triggered.
    for (const MenuHeadingSpec& heading : Traits().menus) {
        QMenu* menu = menuBar()->addMenu(heading.caption);
        menu->setObjectName(heading.caption);
        menus_[heading.caption] = menu;
        for (const MenuItemSpec& item : heading.items) {
            if (item.caption == QStringLiteral("-")) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(item.caption);
            action->setObjectName(item.caption);
            // Only the copy and paste commands get standard keys. An item whose command matches
            // neither keeps no shortcut.
            for (const auto& shortcut : MenuShortcuts)
                if (item.command == QLatin1String(shortcut.command))
                    action->setShortcut(shortcut.key);
            const QString command = item.command;
            connect(action, &QAction::triggered, this, [this, command] {
                if (!command.isEmpty())
                    RunCommand(command);
            });
        }
    }
}

void ToolWindow::Create()
{
    // The flag is read by the ContentsChanged handler above, so everything OnCreated writes into
    // the grid counts as template rather than change.
    creating_ = true;
    OnCreated();
    creating_ = false;
    // The created handlers place their own controls after the common layout.
    FitClient();
}

void ToolWindow::BindCommand(const QString& name, std::function<void()> handler)
{
    // Binding a name again replaces the earlier handler.
    commands_[name] = std::move(handler);
}

bool ToolWindow::RunCommand(const QString& name)
{
    if (!HasCommand(name))
        return false;
    // Long work lets events through while its dialog is up: no second
    // command may start inside it.
    if (commandRunning_)
        return false;
    // What is being typed into a cell belongs to the grid before a command
    // reads, saves or clears it.
    view_->CommitEdit();
    // The scoped rollback clears commandRunning_ however the run ends, including by an exception.
    const QScopedValueRollback running(commandRunning_, true);
    RunRestoringTheGrid([this, &name] { RunBoundCommand(name); });
    return true;
}

void ToolWindow::RunBoundCommand(const QString& name)
{
    // Unlike RunCommand, this neither commits the edit nor checks commandRunning_. Handlers of a
    // running command can therefore call other bound commands, such as OnDrawClicked.
    const auto it = commands_.find(name);
    if (it == commands_.end())
        return;
    // Keep the handler alive even if it rebinds itself.
    const std::function<void()> handler = it->second;
    // Painting since the last command may have left the AVX state dirty.
    ClearUpperVectorState();
    handler();
}

void ToolWindow::RunRestoringTheGrid(const std::function<void()>& handler)
{
    // The flag is taken before the run, so undoing returns it to this value even if the command
    // set it.
    const int modified = FileState().modified;
    std::optional<Sheet::Rollback> rollback;
    // undoCommand_ holds this restorer only for the call and gets its previous value back
    // afterwards. UndoCommandChanges outside a running command therefore finds nothing to do, or
    // finds only an outer command's restorer.
    const QScopedValueRollback<std::function<void()>> undo(undoCommand_, [&] {
        if (rollback)
            rollback->Restore();
        FileState().modified = modified;
    });
    RunWithinMemory(
        ui_,
        [&] {
            // The snapshot is made inside the memory guard, so a failure while taking it is also
            // caught. The restorer then finds no rollback and resets only the modified flag.
            rollback.emplace(*sheet_);
            handler();
        },
        undoCommand_);
}

void ToolWindow::UndoCommandChanges()
{
    if (undoCommand_)
        undoCommand_();
}

bool ToolWindow::HasCommand(const QString& name) const
{
    return commands_.count(name) > 0;
}

QMenu* ToolWindow::MenuNamed(const QString& heading) const
{
    const auto it = menus_.find(heading);
    return it == menus_.end() ? nullptr : it->second;
}

QAction* ToolWindow::MenuAction(const QString& path) const
{
    // Splits at the first slash only. "A/B/C" looks for item "B/C" under heading "A", and a path
    // without a slash gives null.
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return nullptr;
    QMenu* menu = MenuNamed(path.left(slash));
    if (!menu)
        return nullptr;
    const QString item = path.mid(slash + 1);
    // Separators are skipped and the first action whose text matches wins.
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->text() == item)
            return action;
    return nullptr;
}

PictureButton* ToolWindow::Button(const QString& controlName) const
{
    const auto it = buttons_.find(controlName);
    return it == buttons_.end() ? nullptr : it->second;
}

void ToolWindow::Place(QWidget* control, int left, int top, int width, int height)
{
    // A null control is ignored, so layouts can pass child lookups that find nothing.
    if (!control)
        return;
    control->setGeometry(left, top, width, height);
    FitClient();
}

void ToolWindow::PlaceGrid(int left, int top, int width, int height)
{
    // gridBox_ keeps the full box from the layout; the view gets only the part that FitGrid lets
    // it show.
    gridBox_ = QRect(left, top, width, height);
    view_->setGeometry(gridBox_);
    FitClient();
}

void ToolWindow::FitClient()
{
    QRect controls;
    // Hidden controls do not count, so after full screen hides the compute panel the client no
    // longer has to reach them.
    for (QWidget* child : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != view_ && !child->isHidden())
            controls |= child->geometry();
    // QRect::right() is left + width - 1. A grid box at left 5, width 1270 ends at 1274, giving a
    // width of 1274 + 1 + 5 = 1280. With no visible controls the empty rect's right and bottom are
    // -1, so the grid alone decides.
    const int width = std::max(controls.right(), gridBox_.right()) + 1 + ClientMargin;
    // The grid needs only its top plus 120 pixels, not its whole box. A grid box at top 350 asks
    // for at least 470 + 5 in height.
    const int height = std::max(controls.bottom() + 1, gridBox_.top() + GridLeastHeight) + ClientMargin;
    client_->setMinimumSize(width, height);
    // A smaller least size reaches the scroll area only with a new size.
    if (clientArea_->isVisible())
        client_->resize(clientArea_->viewport()->size().expandedTo(client_->minimumSize()));
    FitGrid();
}

void ToolWindow::FitGrid()
{
    // Until the window is shown the client has no size of its own yet.
    if (gridBox_.isEmpty() || !client_->isVisible())
        return;
    // The client less its right and bottom margins. With a 1280 by 700 client that is 1275 by 695,
    // so a grid box from top 350 is shown 345 pixels tall and scrolls the rest.
    const QRect client(0, 0, client_->width() - ClientMargin, client_->height() - ClientMargin);
    view_->setGeometry(gridBox_.intersected(client));
}

void ToolWindow::ApplyCommonLayout()
{
    // The layout follows the screen's size, not the window's. The window itself is put at (0, 0)
    // at the screen's width and 30 pixels less than its height.
    const QSize screen = ui_.ScreenSize();
    const int W = screen.width();
    const int H = screen.height();
    move(0, 0);
    resize(W, H - 30);
    auto child = [this](const char* name) { return client_->findChild<QWidget*>(QString::fromUtf8(name)); };
    if (!Traits().hasCanvas) {
        PlaceGrid(5, 5, W - 10, H - 50);
        return;
    }
    // With a 1280 by 800 screen the canvas is at (270, 11), 720 by 327. The frame at (266, 7), 728
    // by 338, shows 4 pixels around it at the sides and top.
    Place(canvasWidget_, W / 4 - 50, 11, W / 2 + 80, H / 2 - 73);
    Place(child("底框"), W / 4 - 54, 7, W / 2 + 88, H / 2 - 62);
    Place(child("横幅"), 3, 7, W - 15, 40);
    // W - W / 2 is the larger half for an odd width. For W = 1280, quarter = (640 + 80) / 4 = 180,
    // which puts the two labels at left 60 and left 1060.
    const int quarter = ((W - W / 2) + 80) / 4;
    if (QWidget* label = child("透明标签1"))
        label->move(quarter - 120, 7);
    if (QWidget* label = child("透明标签2"))
        label->move(W - quarter - 40, 7);
    Place(child("图形操作板"), 3, 48, W - 15, H / 2 - 103);
    for (size_t i = 0; i < Traits().canvasButtons.size(); ++i)
        if (PictureButton* button = Button(Traits().canvasButtons[i]))
            button->move(CanvasButtonLeft, CanvasButtonTops[i]);
    // The stack buttons sit 150 pixels left of the screen's right edge at the tops given in
    // StackButtonTops.
    for (int i = 0; i < 3; ++i)
        if (PictureButton* button = Button(QString::fromUtf8(StackButtons[i])))
            button->move(W - 150, StackButtonTops[i]);
    // The grid's box runs below the window's bottom (top H/2 - 50, height H - 50). FitGrid clips
    // it to the client and the view scrolls.
    PlaceGrid(5, H / 2 - 50, W - 10, H - 50);
}

QString SpacedTitle(const QString& title)
{
    QStringList letters;
    for (QChar ch : title)
        letters << QString(ch);
    return letters.join(QLatin1Char(' '));
}

bool ToolWindow::CheckRowsToWrite(double lastRow)
{
    // Exactly MaxRows is allowed; only more is refused.
    if (lastRow <= SheetLimits::MaxRows)   // false for NaN as well
        return true;
    ui_.PlaySound(Sound::Alert);
    ui_.Message(QStringLiteral("桩数过多，表格最多 %1 行：请加大桩距或缩短计算长度").arg(SheetLimits::MaxRows),
                MessageCode::Ok, QStringLiteral("提示"));
    return false;
}

void ToolWindow::WriteTitle(const QString& title, int lastColumn, int colour)
{
    // Row 1 carries the title, merged through lastColumn, letter-spaced, 100 high and in a large
    // font. A colour of 0 leaves the text's colour as it is.
    sheet_->Merge({1, 1, 1, lastColumn});
    sheet_->SetText(1, 1, SpacedTitle(title));
    sheet_->SetRowHeight(1, 100);
    sheet_->SetTextStyle({1, 1, 1, 1}, 1);
    sheet_->SetFontSize({1, 1, 1, 1}, 70);
    if (colour != 0)
        sheet_->SetTextColour({1, 1, 1, lastColumn}, colour);
}

DmsParts& ToolWindow::dmsParts()
{
    return state_.Dms(kind_);
}

std::optional<double> ToolWindow::ParseDmsCell(int row, int col, CellNeed need)
{
    const QString text = sheet_->Text(row, col);
    // Only a required cell is tested for emptiness here, so an empty required cell gets the
    // empty-cell message rather than the unreadable one.
    if (need == CellNeed::Required && IsEmptyAngleText(text)) {
        WarnCell(EmptyCellMessage(row, col));
        return std::nullopt;
    }
    const std::optional<DmsFields> fields = ReadDmsText(text);
    if (!fields) {
        WarnCell(UnreadableAngleMessage(row, col));
        return std::nullopt;
    }
    if (const DmsRange range = CheckDmsRange(fields->degrees, fields->minutes, fields->seconds);
        range != DmsRange::InRange) {
        // Only a degrees part out of range offers OK and Cancel; the other range messages offer OK
        // alone.
        WarnCell(DmsRangeMessage(range), range == DmsRange::Degrees ? MessageCode::OkCancel : MessageCode::Ok);
        return std::nullopt;
    }
    // Parts are kept only once the text has been read and every part is in range.
    KeepParsedDmsParts(*fields);
    return DegreesOf(*fields);
}

void ToolWindow::KeepParsedDmsParts(const DmsFields& fields)
{
    if (kind_ == WindowKind::CompositeCurve || kind_ == WindowKind::CircularCurveDeflection)
        state_.Dms(kind_) = PartsOf(fields);
}

std::optional<double> ToolWindow::ParseNumberCell(int row, int col, CellNeed need)
{
    const QString text = sheet_->Text(row, col);
    // Whitespace alone counts as empty. An optional empty cell gives 0.0 with no message.
    if (text.trimmed().isEmpty()) {
        if (need == CellNeed::Optional)
            return 0.0;
        WarnCell(EmptyCellMessage(row, col));
        return std::nullopt;
    }
    const std::optional<double> number = ReadNumberText(text);
    // An unreadable number is reported here and the nullopt is passed on to the caller.
    if (!number)
        WarnCell(UnreadableNumberMessage(row, col));
    return number;
}

void ToolWindow::WarnCell(const CellMessage& message, int code)
{
    ui_.PlaySound(Sound::Alert);
    ui_.Message(message.text, code, message.caption);
}

void ToolWindow::SplitDms(double angle)
{
    // The traverse-adjustment window splits with SplitDmsMagnitude, and every other kind with
    // SplitDmsFloor.
    state_.Dms(kind_) = kind_ == WindowKind::TraverseAdjustment ? SplitDmsMagnitude(angle) : SplitDmsFloor(angle);
}

int ToolWindow::SaveFile()
{
    // These three pass this window's file state, sheet and grid file dialog to the shared grid
    // file commands.
    return SaveGridFileCommand(FileState(), *sheet_, ui_, fileDialog_, this);
}

void ToolWindow::LoadFile(const QString& name)
{
    // The last argument is true only for the arbitrary-curve window.
    LoadGridFileCommand(FileState(), *sheet_, ui_, this, name, kind_ == WindowKind::ArbitraryCurve);
}

int ToolWindow::ConfirmDiscardChanges()
{
    return ConfirmDiscardChangesCommand(FileState(), *sheet_, ui_, fileDialog_, this);
}

void ToolWindow::OnSaveSelected()
{
    SaveFile();
}

void ToolWindow::OnOpenSelected()
{
    // A result of 1 stops the opening, as in closeEvent, where 1 keeps the window open.
    if (ConfirmDiscardChanges() == 1)
        return;
    fileDialog_.title = QStringLiteral("请输入欲打开的文件名：");
    // Kind 0 is used for opening a grid file; the picture save uses 1.
    fileDialog_.kind = 0;
    if (!ui_.ShowFileDialog(this, fileDialog_))
        return;
    LoadFile(fileDialog_.fileName);
}

void ToolWindow::OnCloseSelected()
{
    DestroyWindow();
}

void ToolWindow::DestroyWindow()
{
    // close() goes through closeEvent, which can still refuse it.
    close();
}

void ToolWindow::closeEvent(QCloseEvent* event)
{
    // What is being typed into a cell counts as a change to ask about.
    view_->CommitEdit();
    // The next opening starts from a fresh grid, so unsaved work is asked
    // about first; Cancel keeps the window open. A window without file
    // commands has nothing it could keep.
    if (HasGridFiles() && ConfirmDiscardChanges() == 1) {
        event->ignore();
        return;
    }
    // Saved or knowingly discarded: nothing is left to ask about.
    FileState().modified = 0;
    // The launcher's close check may still need to save this sheet. One too
    // large to copy is let go: nothing in it is left unsaved.
    FileState().keptSheet.reset();
    try {
        // The copy starts as a 1 by 1 sheet and takes the grid's contents through Assign. A
        // bad_alloc leaves keptSheet empty and the close goes on.
        auto kept = std::make_shared<Sheet>(1, 1);
        kept->Assign(*sheet_);
        FileState().keptSheet = kept;
    } catch (const std::bad_alloc&) {
    }
    QMainWindow::closeEvent(event);
}

void ToolWindow::OnGridRightPressed(QPoint globalPosition)
{
    // The zone window's grid gets no pop-up edit menu.
    if (kind_ == WindowKind::ZoneChange)
        return;
    if (QMenu* edit = MenuNamed(QStringLiteral("编辑")))
        edit->popup(globalPosition);
}
