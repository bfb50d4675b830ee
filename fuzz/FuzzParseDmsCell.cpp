// The angle parser on arbitrary cell texts, in each window that has one: the
// first input byte picks the window, the rest is typed into its first angle
// cell. An angle it accepts lies within the ranges of its parts, and neither
// an accepted nor a refused text is ever overwritten.

#include "platform/ScriptedUi.h"
#include "platform/Sheet.h"
#include "shell/ToolWindowFactory.h"
#include "toolframe/DmsText.h"
#include "toolframe/ProgramState.h"
#include "toolframe/ToolWindow.h"

#include <QApplication>
#include <memory>
#include <vector>

namespace {
struct ParserWindow {
    std::unique_ptr<ToolWindow> window;
    int row = 0;
    int col = 0;
};

const WindowKind ParserKinds[] = {WindowKind::ForwardCalc, WindowKind::TraverseAdjustment,
                                  WindowKind::StraightSection, WindowKind::CompositeCurve,
                                  WindowKind::CircularCurveDeflection};

ProgramState* state = nullptr;
ScriptedUi* ui = nullptr;
std::vector<ParserWindow> windows;

// The first cell the template fills with "°′″".
ParserWindow OpenParser(WindowKind kind)
{
    ParserWindow p{CreateToolWindow(kind, *state, *ui)};
    p.window->Create();
    Sheet& grid = p.window->Grid();
    for (int r = 1; r <= grid.RowCount() && p.row == 0; ++r)
        for (int c = 1; c <= grid.ColumnCount() && p.row == 0; ++c)
            if (grid.Text(r, c) == DmsTemplate)
                p = {std::move(p.window), r, c};
    if (p.row == 0)
        p = {std::move(p.window), 3, 2};
    return p;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    state = new ProgramState;
    ui = new ScriptedUi;
    for (WindowKind kind : ParserKinds)
        windows.push_back(OpenParser(kind));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    ParserWindow& p = windows[data[0] % windows.size()];
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    p.window->Grid().SetText(p.row, p.col, text);
    const std::optional<double> angle = p.window->ParseDmsCell(p.row, p.col);
    // At most 360°60′60″, and a refusal always says why.
    if (angle ? !(*angle >= 0 && *angle <= 361.0 + 1.0 / 60 + 1.0 / 3600 + 1e-6) : ui->messages.empty())
        __builtin_trap();
    if (p.window->Grid().Text(p.row, p.col) != text)
        __builtin_trap();
    ui->messages.clear();
    ui->sounds.clear();
    ui->events.clear();
    return 0;
}
