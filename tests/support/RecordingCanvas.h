#pragma once
// A canvas for tests: logs every call with its integer arguments and also
// paints into an image, so both the calls and the picture can be checked.

#include "platform/ImageCanvas.h"

#include <QStringList>
#include <vector>

struct CanvasCall {
    QString op;               // "Clear", "Line", "Ellipse", "Text", ...
    std::vector<int> args;
    QString text;             // for Text
};

class RecordingCanvas : public ImageCanvas {
public:
    RecordingCanvas(int width, int height) : ImageCanvas(width, height) {}

    void Clear() override;
    void ClearRect(int left, int top, int width, int height) override;
    void SetPenColour(int colour) override;
    void SetPenStyle(PenStyle style) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void Text(int x, int y, const QString& text) override;

    const std::vector<CanvasCall>& Calls() const { return calls_; }
    std::vector<CanvasCall> CallsOf(const QString& op) const;
    void ClearLog() { calls_.clear(); }

private:
    void Log(const QString& op, std::vector<int> args, const QString& text = {});
    std::vector<CanvasCall> calls_;
};
