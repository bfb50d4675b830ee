#pragma once
// Pictures of the whole screen of a scripted session, for the demonstration
// videos: the shown windows at their places, the control or cell the last
// step used outlined, the balloon tip it raised, and a caption line below.

#include <QImage>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <vector>

class SheetView;

// What the last step of the script pointed at.
struct ScreenMark {
    QPointer<QWidget> control;     // a clicked or hovered control
    QPointer<SheetView> grid;      // with row and col: a typed cell
    int row = 0;
    int col = 0;
    QString tip;                   // a balloon tip the step raised
};

// The caption band's height at the foot of the screen: the strip a tool
// window (screen height - 30) leaves free.
constexpr int CaptionBandHeight = 30;

// The windows are painted in the order given (the last on top).
QImage ScreenPicture(QSize screen, const std::vector<QWidget*>& windows, const ScreenMark& mark,
                     const QString& caption);

// Writes numbered JPEG frames ("frame-00000.jpg" ...) into a folder.
class FrameWriter {
public:
    // False when the folder cannot be made.
    bool Start(const QString& folder, int framesPerSecond);
    bool Recording() const { return !folder_.isEmpty(); }
    int FramesPerSecond() const { return rate_; }
    int Count() const { return count_; }
    // Holds the picture for the given seconds (at least one frame).
    bool Add(const QImage& picture, double seconds);

private:
    QString folder_;
    int rate_ = 4;
    int count_ = 0;
};
