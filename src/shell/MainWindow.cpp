/*
 * Shows the launcher: a table of ten tool buttons drives BuildButtons, which places each button,
 * shows its tip when the mouse moves over it and opens its tool with its launch sound. Both the
 * close button and the window's close box pass through ConfirmClose, which asks about the traverse
 * window's unsaved work. The closing_ flag keeps that question from being asked twice. paintEvent
 * draws surface_, which the ripple code changes, while background_ keeps the picture as it was
 * loaded. The constructor sets the timer to 10 ms without starting it; FollowVisibility is what
 * starts and stops it.
 */
#include "shell/MainWindow.h"

#include "platform/PictureButton.h"
#include "platform/Pictures.h"
#include "platform/Sheet.h"
#include "platform/Ui.h"
#include "shell/RippleLink.h"
#include "shell/ToolWindowFactory.h"
#include "toolframe/GridFileCommands.h"
#include "toolframe/OutOfMemory.h"
#include "toolframe/ProgramState.h"
#include "toolframe/WindowTraits.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {
// name is used both for the picture button's pictures and for the lookup in Button; left and top
// are the button's pixel position, and tip is its balloon text.
struct LauncherButton {
    const char* name;
    int left, top;
    WindowKind kind;
    Sound launchSound;
    const char* tip;
};

const LauncherButton LauncherButtons[] = {
    {"导线", 16, 16, WindowKind::TraverseAdjustment, Sound::LaunchShort, " 对导线进行平差计算。"},
    {"直线", 16, 56, WindowKind::StraightSection, Sound::LaunchShort, " 放样公路直线，求放样点的坐标。"},
    {"坐标正算按钮", 16, 96, WindowKind::ForwardCalc, Sound::LaunchShort,
     " 坐标正算：已知一点到另一点的距离和方位角，求另一点坐标。"},
    {"坐标反算按钮", 16, 136, WindowKind::InverseCalc, Sound::LaunchLong,
     " 坐标反算：已知一点和另一点的坐标，求两点间的距离和方位角。"},
    {"换带", 16, 176, WindowKind::ZoneChange, Sound::LaunchShort,
     " 换带计算：在高斯投影平面中，通过经度求带号（6度、3度）等。"},
    {"任意坐标", 256, 16, WindowKind::ArbitraryCurve, Sound::LaunchLong,
     " 万能的坐标计算公式，可以算匝道、回旋曲线、直线、圆曲线、缓和曲线等所有的公路线形。"},
    {"综合曲线偏角", 256, 56, WindowKind::CompositeCurve, Sound::LaunchShort,
     " 经纬仪放样含缓和曲线和圆曲线组成的高等级道路，用此法。"},
    {"圆曲线支距", 256, 96, WindowKind::ChordOffset, Sound::Click,
     "用于小半径的圆曲线，不适合用经纬仪，用钢尺轮圆又受地形限制。用于园林、市政道路的喇叭口等。"},
    {"圆曲线偏角", 256, 136, WindowKind::CircularCurveDeflection, Sound::LaunchShort,
     " 经纬仪放样圆曲线，适合在地势平坦，量距方便的地方使用此法。"},
    {"坐标系转换", 256, 176, WindowKind::CoordinateConversion, Sound::LaunchLong,
     " 坐标系转换：厂区坐标转成大地坐标，大地坐标转成厂区坐标。"},
};

// A linear search over the table. A kind that is not in the table gets the first entry, so the
// returned reference always points into the table.
const LauncherButton& ButtonFor(WindowKind kind)
{
    for (const LauncherButton& b : LauncherButtons)
        if (b.kind == kind)
            return b;
    return LauncherButtons[0];
}
}  // namespace

MainWindow::MainWindow(ProgramState& state, Ui& ui, QWidget* parent) : QWidget(parent), state_(state), ui_(ui)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("岚禾公路测量软件"));
    setGeometry(50, 50, 519, 354);
    setMouseTracking(true);
    background_ = ReadPicture(QStringLiteral(":/pictures/launcher/background.bmp"), "BMP");
    // If the picture cannot be read, a solid 560 by 350 picture takes its place.
    if (background_.isNull()) {
        background_ = QImage(560, 350, QImage::Format_RGB32);
        background_.fill(QColor(0x2E, 0x5E, 0x8E));
    }
    background_ = background_.convertToFormat(QImage::Format_RGB32);
    // The ripple draws into surface_, a copy of the picture.
    surface_ = background_;
    // Parented to the window, so Qt deletes it with the window.
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("时钟1"));
    timer_->setInterval(10);
    connect(timer_, &QTimer::timeout, this, &MainWindow::OnTimerTick);
    BuildButtons();
    BuildRippleMenu();
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildButtons()
{
    for (const LauncherButton& b : LauncherButtons) {
        const QString name = QString::fromUtf8(b.name);
        auto* button = new PictureButton(QStringLiteral("launcher"), name, name, this);
        button->setGeometry(b.left, b.top, 184, 40);
        const WindowKind kind = b.kind;
        // kind is captured by value, so each button keeps its own tool after the loop moves on.
        connect(button, &PictureButton::MouseMoved, this, [this, kind] { ShowTip(kind); });
        connect(button, &QAbstractButton::clicked, this, [this, kind] { OpenTool(kind); });
    }
    auto* close = new PictureButton(QStringLiteral("launcher"), QStringLiteral("关"), QStringLiteral("关"), this);
    close->setGeometry(312, 256, 120, 40);
    connect(close, &QAbstractButton::clicked, this, [this] { RunWithinMemory(ui_, [this] { OnCloseClicked(); }); });
}

void MainWindow::BuildRippleMenu()
{
    rippleMenu_ = new QMenu(QStringLiteral("水波纹"), this);
    rippleMenu_->setObjectName(QStringLiteral("水波纹"));
    QAction* show = rippleMenu_->addAction(QStringLiteral("显示水波纹"));
    show->setObjectName(show->text());
    connect(show, &QAction::triggered, this, [this] { RunWithinMemory(ui_, [this] { OnShowRippleSelected(); }); });
    QAction* hide = rippleMenu_->addAction(QStringLiteral("关闭水波纹显示以节省资源"));
    hide->setObjectName(hide->text());
    connect(hide, &QAction::triggered, this, [this] { RunWithinMemory(ui_, [this] { OnHideRippleSelected(); }); });
}

// ShowTip finds a button again by its table name. The result is nullptr when no direct child has
// that name.
PictureButton* MainWindow::Button(const QString& name) const
{
    return findChild<PictureButton*>(name, Qt::FindDirectChildrenOnly);
}

void MainWindow::OnCreated()
{
    // A marker file means the effect is off, so the ripple is not set up. The text height is reset
    // on every call, and that includes the calls after ripple menu commands.
    if (!RippleMarkerPresent())
        InitRipple();
    state_.DrawingTextHeight = 2.0;
}

void MainWindow::ShowTip(WindowKind kind)
{
    ui_.ShowBalloonTip(Button(QString::fromUtf8(ButtonFor(kind).name)), QString::fromUtf8(ButtonFor(kind).tip));
}

void MainWindow::OpenTool(WindowKind kind)
{
    // OpenToolWindow returns only after the tool is closed. Until then covered_ keeps the ripple
    // timer stopped, and afterwards the timer resumes if the water is still moving.
    ui_.PlaySound(ButtonFor(kind).launchSound);
    // The tool window covers the launcher while it is open.
    covered_ = true;
    FollowVisibility();
    RunWithinMemory(ui_, [&] { OpenToolWindow(kind, state_, ui_); });
    covered_ = false;
    FollowVisibility();
}

bool MainWindow::ConfirmClose()
{
    ui_.PlaySound(Sound::Click);
    ui_.Delay(500);
    WindowFileState& traverse = state_.FileState(WindowKind::TraverseAdjustment);
    // The traverse window is closed by now: its check works on the sheet it left.
    const Sheet empty(1, 1);
    // A 1 by 1 empty sheet stands in when the traverse window kept no sheet.
    const Sheet& sheet = traverse.keptSheet ? *traverse.keptSheet : empty;
    FileDialogSettings dialog;
    dialog.filter = TraitsOf(WindowKind::TraverseAdjustment).fileFilter;
    dialog.defaultExtension = TraitsOf(WindowKind::TraverseAdjustment).fileDefaultExtension;
    // Closing goes ahead only when the command returns 0.
    return ConfirmDiscardChangesCommand(traverse, sheet, ui_, dialog, this) == 0;
}

void MainWindow::OnCloseClicked()
{
    if (!ConfirmClose())
        return;
    // Set before close(), so closeEvent does not ask a second time.
    closing_ = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The frame's close box takes the same way as "关", so no work is lost.
    if (!closing_ && !ConfirmClose()) {
        event->ignore();
        return;
    }
    closing_ = true;
    // Stopped so that no ripple step runs after the window is closed.
    timer_->stop();
    event->accept();
}

void MainWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, surface_);
    // The window is a few pixels taller than its picture: the picture's last
    // row continues down to the edge instead of a pale strip.
    if (const int below = height() - surface_.height(); below > 0 && !surface_.isNull())
        p.drawImage(QRect(0, surface_.height(), surface_.width(), below), surface_,
                    QRect(0, surface_.height() - 1, surface_.width(), 1));
}

void MainWindow::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMoved(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void MainWindow::mousePressEvent(QMouseEvent* event)
{
    // A splash uses the window position, but the menu opens at the screen position, because popup
    // places it on the screen.
    if (event->button() == Qt::LeftButton)
        OnLeftPressed(event->position().toPoint());
    else if (event->button() == Qt::RightButton)
        OnRightPressed(event->globalPosition().toPoint());
    QWidget::mousePressEvent(event);
}
