// The shared canvas commands: clear, focus, full screen and back, save and
// print the picture, and the one-line menu handlers that forward to them.
#include "platform/Canvas.h"
#include "platform/Numbers.h"
#include "platform/PictureButton.h"
#include "platform/QtCanvas.h"
#include "platform/SafeFiles.h"
#include "toolframe/CanvasFigure.h"
#include "toolframe/ProgramState.h"
#include "toolframe/ToolWindow.h"

#include <QDate>
#include <QDir>
#include <QTemporaryFile>

namespace {

// The controls full screen hides; ShowComputePanel adds "退出窗口" for kinds whose CanvasMember asks
// for it.
const char* const ComputePanel[] = {"点此计算", "清数", "透明标签1", "透明标签2"};

// The printed picture: 2500 units wide at (100, 100), its height from the
// canvas's proportions, but never reaching the footer at 1950.
constexpr int PictureLeft = 100, PictureTop = 100, PictureWidth = 2500;
// 100 + 1800 = 1900 keeps the picture's bottom above the footer at 1950.
constexpr int PictureMostHeight = 1800;

// Ratio is height over width. At 0.5 the height is 1250, giving 2500 by 1250. At 0.9 it would be
// 2250, so the height is held at 1800 and the width becomes 1800 / 0.9 = 2000. At 0 the result is
// 2500 by 0.
QSize PrintedPictureSize(float ratio)
{
    const int height = TruncateToInt(ratio * static_cast<double>(PictureWidth));
    if (height <= PictureMostHeight)
        return {PictureWidth, height};
    return {TruncateToInt(PictureMostHeight / static_cast<double>(ratio)), PictureMostHeight};
}

// The controls that full screen hides and its exit shows again.
void ShowComputePanel(ToolWindow& window, bool visible)
{
    std::vector<QString> names(std::begin(ComputePanel), std::end(ComputePanel));
    if (CanvasMemberOf(window.Kind()).hidesExitButton)
        names.push_back(QStringLiteral("退出窗口"));
    for (const QString& name : names)
        if (QWidget* control = window.Client()->findChild<QWidget*>(name))
            control->setVisible(visible);
}

void ShowCanvasButtons(ToolWindow& window, bool visible)
{
    for (const QString& name : window.Traits().canvasButtons)
        if (PictureButton* button = window.Button(name))
            button->setVisible(visible);
}

// The enlarged canvas covers the grid; every button stays on top of it.
void RaiseCanvas(ToolWindow& window)
{
    window.CanvasWidget()->raise();
    // The buttons are raised after the canvas so they stay visible and clickable on top of it.
    for (PictureButton* button : window.Client()->findChildren<PictureButton*>())
        button->raise();
}

// The picture goes through a private temporary file, gone when the job ends.
QByteArray ThroughTemporaryFile(const QByteArray& picture)
{
    // QTemporaryFile fills in the XXXXXX to make a unique name and removes the file when it goes
    // out of scope at return.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/lanhe-print-XXXXXX.bmp"));
    // Any failed step gives an empty picture rather than a partial one.
    if (!file.open() || file.write(picture) != picture.size() || !file.flush() || !file.seek(0))
        return {};
    return file.readAll();
}

}  // namespace

void WarnNothingToDraw(Ui& ui)
{
    ui.PlaySound(Sound::Alert);
    ui.Message(QStringLiteral("还没计算出数据，不能画图呀！！！"), MessageCode::Ok, QStringLiteral("提示:无数据可画"));
}

void WarnNothingToLabel(Ui& ui)
{
    ui.PlaySound(Sound::Alert);
    ui.Message(QStringLiteral("还没画图呢，不能标注呀！！！"), MessageCode::Ok, QStringLiteral("提示:无图可标"));
}

void WarnNoPrinter(Ui& ui)
{
    ui.PlaySound(Sound::Alert);
    ui.Message(QStringLiteral("没有找到可用的打印机，不能打印图形！"), MessageCode::Ok, QStringLiteral("提示：无法打印"));
}

void ToolWindow::BindCanvasCommands()
{
    // Windows without a canvas bind none of these, so their canvas commands find nothing to run.
    if (!canvasWidget_)
        return;
    BindCommand("OnClearCanvasClicked", [this] { OnClearCanvasClicked(); });
    BindCommand("OnFullScreenClicked", [this] { OnFullScreenClicked(); });
    BindCommand("OnExitFullScreenClicked", [this] { OnExitFullScreenClicked(); });
    BindCommand("OnSavePictureClicked", [this] { OnSavePictureClicked(); });
    BindCommand("OnPrintPictureClicked", [this] { OnPrintPictureClicked(); });
    BindCommand("OnFullScreenMenuSelected", [this] { OnFullScreenMenuSelected(); });
    BindCommand("OnClearCanvasMenuSelected", [this] { OnClearCanvasMenuSelected(); });
    BindCommand("OnLabelCoordinatesMenuSelected", [this] { OnLabelCoordinatesMenuSelected(); });
    BindCommand("OnSavePictureMenuSelected", [this] { OnSavePictureMenuSelected(); });
    BindCommand("OnExitFullScreenMenuSelected", [this] { OnExitFullScreenMenuSelected(); });
    BindCommand("OnPrintPictureMenuSelected", [this] { OnPrintPictureMenuSelected(); });
    connect(canvasWidget_, &QtCanvas::LeftPressed, this, [this] { OnCanvasLeftPressed(); });
    connect(canvasWidget_, &QtCanvas::Wheel, this,
            [this](int distance, Qt::KeyboardModifiers, QPoint position) { OnCanvasWheel(distance, position); });
}

void ToolWindow::OnClearCanvasClicked()
{
    ui_.PlaySound(Sound::Click);
    // canvas_ may be a recording canvas put in by UseCanvas rather than the widget.
    canvas_->Clear();
}

void ToolWindow::OnCanvasLeftPressed()
{
    canvas_->TakeFocus();
}

void ToolWindow::OnFullScreenClicked()
{
    const CanvasMember& member = CanvasMemberOf(kind_);
    // Some kinds hide the compute panel before the resize as well; every kind hides it after the
    // redraw.
    if (member.hidesBeforeFullScreen)
        ShowComputePanel(*this, false);
    const QSize screen = ui_.ScreenSize();
    Place(canvasWidget_, 5, 7, screen.width() - 20, screen.height() - member.fullScreenHeightCut);
    RaiseCanvas(*this);
    // Called directly rather than through RunCommand, which would refuse it while this command
    // runs. If nothing is bound to the name, nothing is drawn.
    RunBoundCommand("OnDrawClicked");
    ShowComputePanel(*this, false);
}

void ToolWindow::OnExitFullScreenClicked()
{
    const QSize screen = ui_.ScreenSize();
    // For a 1280 by 800 screen the canvas goes back to (270, 7), 720 by 335, and is redrawn there.
    Place(canvasWidget_, screen.width() / 4 - 50, 7, screen.width() / 2 + 80, screen.height() / 2 - 65);
    RunBoundCommand("OnDrawClicked");
    ShowComputePanel(*this, true);
}

void ToolWindow::OnSavePictureClicked()
{
    ui_.PlaySound(Sound::Click);
    // Its own dialog, so the grid's keeps its filter and name; it starts in
    // the user's folders, never in the installed program's data.
    pictureDialog_.kind = 1;
    pictureDialog_.title = QStringLiteral("保存：保存为bmp");
    pictureDialog_.defaultExtension = QStringLiteral("bmp");
    pictureDialog_.filter = QStringLiteral("bmp");
    if (!ui_.ShowFileDialog(this, pictureDialog_))
        return;
    QString why;
    // The reason for a failure that ReplaceFile fills into why is shown under the failure message.
    if (ReplaceFile(pictureDialog_.fileName, canvas_->PictureBmp(), &why))
        ui_.Message(QStringLiteral("成功保存了文件"), MessageCode::Ok, QStringLiteral("提示：保存成功"));
    else
        ui_.Message(QStringLiteral("保存失败\n%1").arg(why), MessageCode::Ok, QStringLiteral("提示：保存失败"));
}

void ToolWindow::OnPrintPictureClicked()
{
    const CanvasMember& member = CanvasMemberOf(kind_);
    const CanvasPlotState& plot = state_.plot;
    // The click sound plays only for kinds that print the kept picture.
    if (member.printsKeptPicture)
        ui_.PlaySound(Sound::Click);
    // The buttons are hidden while the picture is taken and shown again before printing starts.
    ShowCanvasButtons(*this, false);
    // The plot state's canvas size is 0 before any plot, which selects the empty picture below.
    const int width = TruncateToInt(plot.canvasWidth);
    const int height = TruncateToInt(plot.canvasHeight);
    // Before any plot there is no picture: the page gets the footer alone.
    QByteArray picture = member.printsKeptPicture ? plot.lastPicture
                         : width > 0 && height > 0 ? canvas_->PictureBmp(width, height)
                                                   : QByteArray();
    picture = ThroughTemporaryFile(picture);
    ShowCanvasButtons(*this, true);

    PagePrinter& printer = ui_.Printer();
    printer.SetDocumentName(QStringLiteral("岚禾公路测量软件打印图形"));
    // Without a printer the run stops here, with the buttons already shown again.
    if (!printer.Start()) {
        WarnNoPrinter(ui_);
        return;
    }
    const int w = canvas_->Width();
    // A canvas of zero width gives a ratio of 0, and so a picture 0 high.
    const float ratio = w > 0 ? static_cast<float>(static_cast<double>(canvas_->Height()) / w) : 0.0f;
    const QSize size = PrintedPictureSize(ratio);
    printer.DrawPicture(picture, PictureLeft, PictureTop, size.width(), size.height(), 1);
    printer.DrawText(1000, 1950, QStringLiteral("岚禾公路测量软件    ") + QDate::currentDate().toString(Qt::ISODate));
    printer.End();
}

void ToolWindow::OnFullScreenMenuSelected() { OnFullScreenClicked(); }
void ToolWindow::OnClearCanvasMenuSelected() { OnClearCanvasClicked(); }
// Labelling has no shared handler; the menu item runs whatever the window bound to
// "OnLabelCoordinatesClicked".
void ToolWindow::OnLabelCoordinatesMenuSelected() { RunBoundCommand("OnLabelCoordinatesClicked"); }
void ToolWindow::OnSavePictureMenuSelected() { OnSavePictureClicked(); }
void ToolWindow::OnExitFullScreenMenuSelected() { OnExitFullScreenClicked(); }
void ToolWindow::OnPrintPictureMenuSelected() { OnPrintPictureClicked(); }
