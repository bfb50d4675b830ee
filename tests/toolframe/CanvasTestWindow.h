#pragma once
// A canvas window of any kind with only the common layout, drawing on a
// recording canvas, for the plot, label, wheel and canvas-command tests.

#include "support/RecordingCanvas.h"
#include "platform/ScriptedUi.h"
#include "platform/Sheet.h"
#include "toolframe/ProgramState.h"
#include "toolframe/ToolWindow.h"

#include <QRect>
#include <memory>
#include <utility>
#include <vector>

class CanvasTestWindow : public ToolWindow {
public:
    CanvasTestWindow(WindowKind kind, ProgramState& state, Ui& ui) : ToolWindow(kind, state, ui) {}
    void OnCreated() override { ApplyCommonLayout(); }
};

// (horizontal, vertical) in the plot's input order.
using InputPoints = std::vector<std::pair<float, float>>;

struct CanvasFixture {
    ProgramState state;
    ScriptedUi ui;
    RecordingCanvas canvas;
    std::unique_ptr<CanvasTestWindow> window;

    explicit CanvasFixture(WindowKind kind, int width = 700, int height = 400) : canvas(width, height) { Open(kind); }

    // Another window on the same program state, as the launcher opens it.
    void Open(WindowKind kind)
    {
        window = std::make_unique<CanvasTestWindow>(kind, state, ui);
        window->Create();
        window->UseCanvas(&canvas);
    }

    void Plot(const InputPoints& points)
    {
        state.plot.inputHorizontal.clear();
        state.plot.inputVertical.clear();
        for (const auto& [h, v] : points) {
            state.plot.inputHorizontal.push_back(h);
            state.plot.inputVertical.push_back(v);
        }
        window->PlotPoints(state.plot.inputHorizontal, state.plot.inputVertical,
                           static_cast<int>(state.plot.inputHorizontal.size()));
    }

    void Set(int row, int col, const QString& text) { window->Grid().SetText(row, col, text); }

    // Calls after the background grid: the figure, its labels and the north mark.
    std::vector<CanvasCall> FigureCalls() const
    {
        const auto& calls = canvas.Calls();
        size_t start = 0;
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].op == QLatin1String("SetPenColour") && calls[i].args == std::vector<int>{0})
                start = i + 1;
        return {calls.begin() + static_cast<std::ptrdiff_t>(start), calls.end()};
    }
    std::vector<CanvasCall> FigureCallsOf(const QString& op) const
    {
        std::vector<CanvasCall> out;
        for (const CanvasCall& c : FigureCalls())
            if (c.op == op)
                out.push_back(c);
        return out;
    }
    // Centres of the point circles (the boxes are 8 px wide around them).
    std::vector<QPoint> Circles() const
    {
        std::vector<QPoint> out;
        for (const CanvasCall& c : FigureCallsOf(QStringLiteral("Ellipse")))
            out.emplace_back(c.args[0] + 4, c.args[1] + 4);
        return out;
    }
    std::vector<std::pair<QPoint, QString>> Texts() const
    {
        std::vector<std::pair<QPoint, QString>> out;
        for (const CanvasCall& c : FigureCallsOf(QStringLiteral("Text")))
            out.emplace_back(QPoint(c.args[0], c.args[1]), c.text);
        return out;
    }
};
