/*
 * Builds demonstration frames of the whole scripted screen and writes them to disk. ScreenPicture
 * fills a desktop colour and paints each visible window's grab at its position, later windows on
 * top. It then outlines the marked cell or control, if that lies on the topmost painted window,
 * adds the step's tip box and draws a caption band at the foot. FrameWriter::Start fixes the
 * folder and rate and resets the count. Each Add then encodes a picture once and writes it as
 * consecutive numbered files, so numbering runs on across calls until the next Start.
 */
#include "ScreenFrames.h"

#include "platform/SheetView.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <cmath>

namespace {
const QColor Desktop(58, 110, 143);
const QColor MarkColour(230, 30, 30);

// Where a window's picture goes: its frame's corner. Offscreen windows have
// frame margins but no frame drawn, so a window placed at (0, 0) shows there.
QPoint Origin(const QWidget* window)
{
    return window->pos();
}

// A rectangle of a widget in screen coordinates.
QRect OnScreen(QWidget* widget, const QRect& rect)
{
    QWidget* window = widget->window();
    // The widget's point is first mapped into its window, then moved by the window's screen
    // origin.
    return QRect(widget->mapTo(window, rect.topLeft()) + Origin(window), rect.size());
}

QRect CellOnScreen(SheetView& grid, int row, int col)
{
    // Script rows and columns start at 1, model indexes at 0. An index outside the model gives an
    // empty rectangle, which later fails isValid, so nothing is marked.
    const QModelIndex index = grid.model()->index(row - 1, col - 1);
    if (!index.isValid())
        return {};
    const QRect cell = grid.visualRect(index);
    QWidget* window = grid.window();
    // visualRect is in viewport coordinates, so the mapping starts from the viewport, not from the
    // grid widget.
    return QRect(grid.viewport()->mapTo(window, cell.topLeft()) + Origin(window), cell.size());
}

void DrawTip(QPainter& painter, const QRect& control, const QString& tip, QSize screen)
{
    QFont font = QApplication::font();
    font.setPixelSize(14);
    painter.setFont(font);
    // Measuring inside a 420-pixel-wide box makes long tips wrap to that width.
    const QRect text = painter.fontMetrics().boundingRect(QRect(0, 0, 420, 200), Qt::TextWordWrap, tip);
    // The box hangs 4 pixels below the control and starts at its centre. The 12 and 8 of padding
    // match the 6 and 4 inset used when drawing the text.
    QRect box(control.center().x(), control.bottom() + 4, text.width() + 12, text.height() + 8);
    // This keeps the box on screen horizontally. On a 1024-wide screen a 300-wide box at x 900
    // moves to 724. The max with 0 keeps the bounds in order when the box is wider than the
    // screen.
    box.moveLeft(std::clamp(box.left(), 0, std::max(0, screen.width() - box.width())));
    painter.setPen(Qt::black);
    painter.setBrush(QColor(255, 255, 225));
    painter.drawRect(box);
    painter.drawText(box.adjusted(6, 4, -6, -4), Qt::TextWordWrap, tip);
}
}  // namespace

QImage ScreenPicture(QSize screen, const std::vector<QWidget*>& windows, const ScreenMark& mark,
                     const QString& caption)
{
    // A typed cell below the window's edge is scrolled into sight first.
    if (mark.grid)
        mark.grid->scrollTo(mark.grid->model()->index(mark.row - 1, mark.col - 1));
    QImage picture(screen, QImage::Format_RGB32);
    picture.fill(Desktop);
    QPainter painter(&picture);
    QWidget* top = nullptr;
    // Each visible window overwrites the ones before it, so top ends as the last visible window in
    // the list.
    for (QWidget* window : windows)
        if (window && window->isVisible()) {
            painter.drawPixmap(Origin(window), window->grab());
            top = window;
        }

    // Only what is on the topmost window can be seen to be marked.
    QRect marked;
    // A marked grid cell takes precedence over a marked control. Either one counts only on the
    // topmost window, since anything beneath may be covered.
    if (mark.grid && mark.grid->isVisible() && mark.grid->window() == top)
        marked = CellOnScreen(*mark.grid, mark.row, mark.col);
    else if (mark.control && mark.control->isVisible() && mark.control->window() == top)
        marked = OnScreen(mark.control, mark.control->rect());
    if (marked.isValid()) {
        painter.setPen(QPen(MarkColour, 3));
        painter.setBrush(Qt::NoBrush);
        // The rectangle is grown slightly so the 3-pixel pen outlines the target instead of
        // covering its edge.
        painter.drawRect(marked.adjusted(-2, -2, 1, 1));
        if (!mark.tip.isEmpty())
            DrawTip(painter, marked, mark.tip, screen);
    }

    // The band is drawn last, over any window reaching that low. On a 768-high screen it spans y
    // 738 to 767.
    const QRect band(0, screen.height() - CaptionBandHeight, screen.width(), CaptionBandHeight);
    painter.fillRect(band, QColor(24, 24, 24));
    QFont font = QApplication::font();
    font.setPixelSize(18);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(band, Qt::AlignCenter, caption);
    return picture;
}

bool FrameWriter::Start(const QString& folder, int framesPerSecond)
{
    // On failure the writer's previous folder, rate and count stay as they were.
    if (folder.isEmpty() || framesPerSecond <= 0 || !QDir().mkpath(folder))
        return false;
    folder_ = folder;
    rate_ = framesPerSecond;
    count_ = 0;
    return true;
}

bool FrameWriter::Add(const QImage& picture, double seconds)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // An encoding failure returns before any file is written.
    if (!picture.save(&buffer, "JPG", 95))
        return false;
    // A held picture is the same frame again: encoded once, written n times.
    const int n = std::max(1, static_cast<int>(std::lround(seconds * rate_)));
    for (int i = 0; i < n; ++i) {
        // The count is zero-padded to five digits, so count 7 becomes frame-00007.jpg.
        QFile file(QStringLiteral("%1/frame-%2.jpg").arg(folder_).arg(count_, 5, 10, QLatin1Char('0')));
        // If a write fails partway, the copies already written stay and are counted.
        if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size())
            return false;
        ++count_;
    }
    return true;
}
