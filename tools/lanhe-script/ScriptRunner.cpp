/*
 * Drives the real program from a line-based script. Session holds everything a run shares: program
 * state, the scripted UI (which records sounds, messages, tips and events and hands out queued
 * answers), the launcher window, collected dumps and pictures, the first error and the frame
 * recording state. Run splits each line into a verb and words, looks the verb up in the Actions
 * table and passes it the words and the rest of the line as typed. It then processes events and
 * writes pending workbooks. Actions work on the visible modal tool window, or else on the
 * launcher, and Transcript gathers the results.
 */
#include "ScriptRunner.h"
#include "ScreenFrames.h"

#include "drivers/standins/DrawingProgram.h"
#include "drivers/standins/SpreadsheetProgram.h"
#include "drivers/standins/Standins.h"
#include "platform/PictureButton.h"
#include "platform/QtCanvas.h"
#include "platform/ScriptedUi.h"
#include "platform/Sheet.h"
#include "platform/SheetView.h"
#include "shell/MainWindow.h"
#include "toolframe/ProgramState.h"
#include "toolframe/ToolWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <functional>
#include <map>
#include <new>

struct ScriptRunner::Session {
    ScriptOptions options;
    ProgramState state;
    ScriptedUi ui;
    // launcher is declared after state and ui, so it is destroyed before the objects it was
    // constructed with.
    std::unique_ptr<MainWindow> launcher;
    QJsonArray dumps;
    QJsonArray pictures;
    QString error;
    // Demonstration frames: what the last step pointed at, and the caption.
    FrameWriter frames;
    ScreenMark mark;
    QString caption;

    ToolWindow* Current() const
    {
        // Only a visible modal window that is a ToolWindow counts as current. A hidden or non-tool
        // modal window gives null.
        return qobject_cast<ToolWindow*>(ui.modalWindow && ui.modalWindow->isVisible() ? ui.modalWindow : nullptr);
    }
    QWidget* Target() const
    {
        if (ToolWindow* w = Current())
            return w;
        return launcher.get();
    }
};

namespace {

using Action = std::function<QString(ScriptRunner::Session&, const QStringList& args, const QString& rest)>;

// The text after the first `count` words of a line, as typed.
QString RestAfter(const QString& line, int count)
{
    // Each round skips spaces, then one word. One more character (the separator) is dropped, and
    // the rest is kept as typed. For "set 2 3  a b" with count 3, the result is " a b".
    int at = 0;
    for (int i = 0; i < count; ++i) {
        while (at < line.size() && line[at].isSpace())
            ++at;
        while (at < line.size() && !line[at].isSpace())
            ++at;
    }
    if (at < line.size())
        ++at;
    return line.mid(at);
}

QString Open(ScriptRunner::Session& s, const QStringList& args, const QString&)
{
    WindowKind kind;
    // Exactly one argument, a known window class name, is accepted.
    if (args.size() != 1 || !WindowKindFromClassName(args[0], kind))
        return QStringLiteral("unknown window: %1").arg(args.value(0));
    s.launcher->OpenTool(kind);
    // Success means a visible modal tool window exists once OpenTool returns.
    return s.Current() ? QString() : QStringLiteral("window did not open: %1").arg(args[0]);
}

QString Set(ScriptRunner::Session& s, const QStringList& args, const QString& rest)
{
    ToolWindow* w = s.Current();
    bool okRow = false, okCol = false;
    const int row = args.value(0).toInt(&okRow);
    const int col = args.value(1).toInt(&okCol);
    if (!w)
        return QStringLiteral("no tool window is open");
    if (!okRow || !okCol)
        return QStringLiteral("set needs a row and a column");
    // The text is the raw rest of the line, so inner and leading spaces survive. The cell is then
    // remembered for the next frame's outline.
    w->Grid().SetText(row, col, rest);
    s.mark.grid = w->GridView();
    s.mark.row = row;
    s.mark.col = col;
    return {};
}

QString Click(ScriptRunner::Session& s, const QStringList&, const QString& rest)
{
    const QString name = rest.trimmed();
    // The control is found by object name anywhere beneath the current tool window, or the
    // launcher when none is open.
    auto* button = s.Target()->findChild<QAbstractButton*>(name);
    if (!button)
        return QStringLiteral("unknown control: %1").arg(name);
    // The mark is set before the click. A QPointer clears itself if the click destroys the
    // control.
    s.mark.control = button;
    button->click();
    return {};
}

QString Menu(ScriptRunner::Session& s, const QStringList&, const QString& rest)
{
    const QString path = rest.trimmed();
    QAction* action = nullptr;
    if (ToolWindow* w = s.Current()) {
        action = w->MenuAction(path);
    } else if (QMenu* menu = s.launcher->RippleMenu(); menu && path.startsWith(menu->title() + "/")) {
        for (QAction* a : menu->actions())
            if (a->text() == path.mid(menu->title().size() + 1))
                action = a;
    }
    if (!action)
        return QStringLiteral("unknown menu item: %1").arg(path);
    action->trigger();
    return {};
}

QString Answer(ScriptRunner::Session& s, const QStringList& args, const QString& rest)
{
    // Each form queues an answer for a dialog that a later step opens. The keywords are checked
    // before falling back to a plain number.
    if (args.value(0) == QLatin1String("file")) {
        // Dropping the keyword word keeps a path with spaces intact.
        s.ui.AnswerNextFileDialog(RestAfter(rest, 1));
        return {};
    }
    if (args.value(0) == QLatin1String("cancel")) {
        s.ui.CancelNextFileDialog();
        return {};
    }
    // "answer dialog TEXT": types TEXT into the next small dialog and presses
    // its button; "answer close" closes it by its frame.
    if (args.value(0) == QLatin1String("dialog")) {
        s.ui.AnswerNextDialog(RestAfter(rest, 1));
        return {};
    }
    if (args.value(0) == QLatin1String("close")) {
        s.ui.CloseNextDialog();
        return {};
    }
    // "answer print PATH": confirms the next print set-up, printing to a PDF file.
    if (args.value(0) == QLatin1String("print")) {
        s.ui.AnswerNextPrintSetup(RestAfter(rest, 1));
        return {};
    }
    // "answer progress N": the next long work is cancelled at its N-th step.
    bool ok = false;
    if (args.value(0) == QLatin1String("progress")) {
        const int step = args.value(1).toInt(&ok);
        if (!ok || step < 1)
            return QStringLiteral("answer progress needs a step from 1");
        s.ui.CancelNextProgressAt(step);
        return {};
    }
    // A bare number answers the next message box, for example "answer 6".
    const int answer = args.value(0).toInt(&ok);
    if (!ok)
        return QStringLiteral(
            "answer needs a number, file PATH, cancel, dialog TEXT, close, print PATH or progress STEP");
    s.ui.AnswerNextMessage(answer);
    return {};
}

QString Wheel(ScriptRunner::Session& s, const QStringList& args, const QString&)
{
    ToolWindow* w = s.Current();
    if (!w || !w->CanvasWidget())
        return QStringLiteral("no canvas to turn the wheel on");
    bool ok1 = false, ok2 = false, ok3 = false;
    const int notches = args.value(0).toInt(&ok1);
    const QPointF at(args.value(1).toInt(&ok2), args.value(2).toInt(&ok3));
    if (!ok1 || !ok2 || !ok3)
        return QStringLiteral("wheel needs notches, x and y");
    QtCanvas* canvas = w->CanvasWidget();
    // One wheel event is sent per notch, each of the usual 120 units, with the sign choosing the
    // direction. Zero notches sends nothing.
    for (int i = 0; i < std::abs(notches); ++i) {
        QWheelEvent event(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &event);
    }
    return {};
}

QString Hover(ScriptRunner::Session& s, const QStringList&, const QString& rest)
{
    auto* control = s.Target()->findChild<QWidget*>(rest.trimmed());
    if (!control)
        return QStringLiteral("unknown control: %1").arg(rest.trimmed());
    s.mark.control = control;
    // The tip count is taken before the move, so only a tip raised by this hover is kept as the
    // mark's tip.
    const qsizetype tips = s.ui.tips.size();
    // The move lands 2 pixels inside the control's top-left corner.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), control->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control, &move);
    if (s.ui.tips.size() > tips)
        s.mark.tip = s.ui.tips.last().trimmed();
    return {};
}

QString Dump(ScriptRunner::Session& s, const QStringList&, const QString&)
{
    ToolWindow* w = s.Current();
    if (!w)
        return QStringLiteral("no tool window is open");
    QJsonArray cells;
    // Only non-empty cells are listed, as [row, column, text] with 1-based numbers, alongside the
    // sheet's size.
    const Sheet& grid = w->Grid();
    for (int r = 1; r <= grid.RowCount(); ++r)
        for (int c = 1; c <= grid.ColumnCount(); ++c)
            if (!grid.Text(r, c).isEmpty())
                cells.append(QJsonArray{r, c, grid.Text(r, c)});
    s.dumps.append(QJsonObject{
        {"window", w->objectName()}, {"rows", grid.RowCount()}, {"columns", grid.ColumnCount()}, {"cells", cells}});
    return {};
}

QString Picture(ScriptRunner::Session& s, const QStringList&, const QString& rest)
{
    ToolWindow* w = s.Current();
    if (!w || !w->CanvasWidget())
        return QStringLiteral("no canvas to take a picture of");
    const QString path = rest.trimmed();
    if (path.isEmpty() || !w->CanvasWidget()->Image().save(path, "PNG"))
        return QStringLiteral("cannot write the picture: %1").arg(path);
    s.pictures.append(path);
    return {};
}

QString Close(ScriptRunner::Session& s, const QStringList&, const QString&)
{
    // With no tool window open, close applies to the launcher itself.
    if (ToolWindow* w = s.Current()) {
        w->close();
        return {};
    }
    s.launcher->close();
    return {};
}

// "record FOLDER [FRAMES-PER-SECOND]": later frames go to the folder.
QString Record(ScriptRunner::Session& s, const QStringList& args, const QString&)
{
    bool ok = true;
    // Without a second argument the rate is 4 frames a second. A non-numeric rate fails, and so
    // does a rate below 1, through Start.
    const int rate = args.size() > 1 ? args[1].toInt(&ok) : 4;
    if (args.isEmpty() || !ok || !s.frames.Start(args[0], rate))
        return QStringLiteral("cannot record frames into: %1").arg(args.value(0));
    return {};
}

// "caption TEXT": the line under the picture of later frames.
QString Caption(ScriptRunner::Session& s, const QStringList&, const QString& rest)
{
    s.caption = rest.trimmed();
    return {};
}

// "frame [SECONDS]": the whole screen as it is now, held for the seconds.
QString Frame(ScriptRunner::Session& s, const QStringList& args, const QString&)
{
    bool ok = true;
    // "frame" alone holds for one second. Zero, negative or unreadable values are refused.
    const double seconds = args.isEmpty() ? 1.0 : args[0].toDouble(&ok);
    if (!ok || seconds <= 0)
        return QStringLiteral("frame needs a number of seconds");
    if (!s.frames.Recording())
        return QStringLiteral("frame needs a record folder first");
    // Posted events are flushed and processed so pending layout and repaints show in the grabbed
    // windows.
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    // The launcher is painted first and the current tool window on top. A null current window is
    // skipped by ScreenPicture.
    const std::vector<QWidget*> windows{s.launcher.get(), s.Current()};
    const QSize screen(s.options.screenWidth, s.options.screenHeight);
    if (!s.frames.Add(ScreenPicture(screen, windows, s.mark, s.caption), seconds))
        return QStringLiteral("cannot write a frame");
    return {};
}

// Steps that leave what the step before pointed at marked.
bool KeepsTheMark(const QString& verb)
{
    // With these verbs, "click X", then "caption ...", then "frame" still shows X outlined in the
    // frame.
    return verb == QLatin1String("caption") || verb == QLatin1String("frame") || verb == QLatin1String("record") ||
           verb == QLatin1String("answer");
}

const std::map<QString, Action>& Actions()
{
    static const std::map<QString, Action> actions = {
        {"open", Open},   {"set", Set},     {"click", Click}, {"menu", Menu},       {"answer", Answer},
        {"wheel", Wheel}, {"hover", Hover}, {"dump", Dump},   {"picture", Picture}, {"close", Close},
        {"record", Record}, {"caption", Caption}, {"frame", Frame},
    };
    return actions;
}

}  // namespace

ScriptRunner::ScriptRunner(const ScriptOptions& options) : session_(std::make_unique<Session>())
{
    session_->options = options;
    RegisterStandinPrograms();
    // The transcript lists the files of this session alone.
    ForgetWrittenStandinFiles();
    // Files go to the folder the caller names and are never opened on a desktop.
    DrawingProgram::SetOpeningFilesAllowed(false);
    SpreadsheetProgram::SetOpeningFilesAllowed(false);
    if (!options.outputFolder.isEmpty()) {
        DrawingProgram::SetOutputFolder(options.outputFolder + QStringLiteral("/岚禾图形"));
        SpreadsheetProgram::SetOutputFolder(options.outputFolder + QStringLiteral("/岚禾表格"));
    }
    // The stand-ins' own failure messages go into the transcript.
    SetStandinMessages(&session_->ui);
    session_->ui.screen = QSize(options.screenWidth, options.screenHeight);
    session_->ui.programDirectory = options.programDirectory;
    // The launcher is handed the session's state and ui, which outlive it because of the member
    // order in Session.
    session_->launcher = std::make_unique<MainWindow>(session_->state, session_->ui);
    session_->launcher->OnCreated();
    session_->launcher->show();
}

ScriptRunner::~ScriptRunner()
{
    // The session is over: an open window goes without its unsaved-changes
    // question, which nobody is left to answer.
    delete session_->Current();
    SetStandinMessages(nullptr);
    ReleaseProgramState(session_->state);
}

bool ScriptRunner::Run(const QString& script)
{
    // Lines are split on '\n' and a trailing '\r' is dropped, so scripts with CRLF endings read
    // the same.
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        // Words are split on single spaces, skipping empty ones, and the verb is taken off, so
        // args start with the first argument.
        QStringList words = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString verb = words.takeFirst();
        const auto it = Actions().find(verb);
        // An unknown verb runs nothing, but events are still processed and workbooks written
        // before the error stops the run.
        QString error = it == Actions().end() ? QStringLiteral("unknown action: %1").arg(verb) : QString();
        // The program's commands say so themselves when memory runs short;
        // what is left is the runner's own work, such as a dump.
        try {
            if (error.isEmpty()) {
                // "set R C text": the text is the rest of the line as typed.
                const int fixedWords = verb == QLatin1String("set") ? 3 : 1;
                // Every other verb starts with no mark, so a frame never outlines a control from
                // an older step.
                if (!KeepsTheMark(verb))
                    session_->mark = {};
                error = it->second(*session_, words, RestAfter(trimmed, fixedWords));
            }
            // Work queued by the action, such as timers or deferred slots, runs before the next
            // line. Workbooks that became pending are written out on every line.
            QApplication::processEvents();
            SpreadsheetProgram::WritePendingWorkbooks();
        } catch (const std::bad_alloc&) {
            // The collected dumps are released to recover memory before the failure is reported.
            session_->dumps = {};
            error = QStringLiteral("内存不足");
        }
        if (!error.isEmpty()) {
            session_->error = QStringLiteral("line %1: %2").arg(i + 1).arg(error);
            return false;
        }
    }
    return true;
}

// An earlier script error is kept. The transcript's own reason is recorded only when there was
// none.
void ScriptRunner::DropDumps()
{
    session_->dumps = {};
    session_->pictures = {};
    if (session_->error.isEmpty())
        session_->error = QStringLiteral("transcript: 内存不足");
}

QJsonObject ScriptRunner::Transcript() const
{
    const Session& s = *session_;
    QJsonArray messages;
    for (const ShownMessage& m : s.ui.messages)
        messages.append(QJsonObject{{"text", m.text}, {"code", m.code}, {"caption", m.caption}});
    QJsonArray files;
    for (const QString& f : WrittenStandinFiles())
        files.append(f);
    // "error" is JSON null when the run succeeded.
    return QJsonObject{
        {"messages", messages},
        {"sounds", QJsonArray::fromStringList(s.ui.sounds)},
        {"tips", QJsonArray::fromStringList(s.ui.tips)},
        {"events", QJsonArray::fromStringList(s.ui.events)},
        {"dumps", s.dumps},
        {"pictures", s.pictures},
        {"files", files},
        {"frames", s.frames.Count()},
        {"state", QJsonObject{{"DrawingTextHeight", s.state.DrawingTextHeight}, {"AddRowsCount", s.state.AddRowsCount}}},
        {"error", s.error.isEmpty() ? QJsonValue() : QJsonValue(s.error)},
    };
}
