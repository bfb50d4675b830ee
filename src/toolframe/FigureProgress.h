#pragma once
// The progress of a canvas or drawing command over a large table: a few
// hundred thousand stakes take seconds to read, draw and label. The rows a
// command reads and each thing it draws are the progress's units; once the
// user cancels, nothing more is drawn and the command takes back what it did
// (the canvas is cleared, a drawing is never written).

#include "platform/Canvas.h"
#include "platform/Ui.h"

#include <memory>

class ToolWindow;

class FigureProgress {
public:
    FigureProgress(ToolWindow& window, const QString& text, int total);
    // Work that ends uncancelled ends at its total.
    ~FigureProgress();
    // One more unit done; false once the user has cancelled.
    bool Continue();
    bool Cancelled() const { return steps_.Cancelled(); }

private:
    std::unique_ptr<Progress> progress_;
    ProgressSteps steps_;
    int done_ = 0;
    int total_;
};

// Draws on another canvas, each line, ellipse, rectangle and text one unit
// of a progress; after a cancel it draws nothing.
class ProgressCanvas : public Canvas {
public:
    ProgressCanvas(Canvas& canvas, FigureProgress& progress) : canvas_(canvas), progress_(progress) {}

    int Width() const override { return canvas_.Width(); }
    int Height() const override { return canvas_.Height(); }
    void Clear() override { canvas_.Clear(); }
    void ClearRect(int left, int top, int width, int height) override { canvas_.ClearRect(left, top, width, height); }
    void SetPenColour(int colour) override { canvas_.SetPenColour(colour); }
    void SetPenStyle(PenStyle style) override { canvas_.SetPenStyle(style); }
    void Line(int x1, int y1, int x2, int y2) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void Text(int x, int y, const QString& text) override;
    int TextWidth(const QString& text) const override { return canvas_.TextWidth(text); }
    int TextHeight() const override { return canvas_.TextHeight(); }
    void Repaint() override { canvas_.Repaint(); }
    void TakeFocus() override { canvas_.TakeFocus(); }
    QByteArray PictureBmp() const override { return canvas_.PictureBmp(); }
    QByteArray PictureBmp(int width, int height) const override { return canvas_.PictureBmp(width, height); }

private:
    Canvas& canvas_;
    FigureProgress& progress_;
};
