/*
 * Each drawing override appends one entry to the call log and then passes the same arguments to
 * ImageCanvas, so the picture is painted as well. The log keeps growing until ClearLog is called.
 * Clear on the canvas is logged like any other call and does not empty the log.
 */
#include "support/RecordingCanvas.h"

void RecordingCanvas::Log(const QString& op, std::vector<int> args, const QString& text)
{
    calls_.push_back({op, std::move(args), text});
}

std::vector<CanvasCall> RecordingCanvas::CallsOf(const QString& op) const
{
    std::vector<CanvasCall> out;
    // Keeps the order of the full log, so the nth match is the nth such call made.
    for (const CanvasCall& c : calls_)
        if (c.op == op)
            out.push_back(c);
    return out;
}

void RecordingCanvas::Clear()
{
    Log("Clear", {});
    ImageCanvas::Clear();
}

void RecordingCanvas::ClearRect(int left, int top, int width, int height)
{
    Log("ClearRect", {left, top, width, height});
    ImageCanvas::ClearRect(left, top, width, height);
}

void RecordingCanvas::SetPenColour(int colour)
{
    Log("SetPenColour", {colour});
    ImageCanvas::SetPenColour(colour);
}

void RecordingCanvas::SetPenStyle(PenStyle style)
{
    Log("SetPenStyle", {static_cast<int>(style)});
    ImageCanvas::SetPenStyle(style);
}

void RecordingCanvas::Line(int x1, int y1, int x2, int y2)
{
    Log("Line", {x1, y1, x2, y2});
    ImageCanvas::Line(x1, y1, x2, y2);
}

void RecordingCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    Log("Ellipse", {x1, y1, x2, y2});
    ImageCanvas::Ellipse(x1, y1, x2, y2);
}

void RecordingCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    Log("Rectangle", {x1, y1, x2, y2});
    ImageCanvas::Rectangle(x1, y1, x2, y2);
}

void RecordingCanvas::Text(int x, int y, const QString& text)
{
    // Only Text fills the text field, and the other calls leave it empty.
    Log("Text", {x, y}, text);
    ImageCanvas::Text(x, y, text);
}
