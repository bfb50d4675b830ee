// The launcher's ripple: the marker file, the library install, the timer and
// mouse calls and the pop-up menu, with a scripted Ui and a temporary program
// directory.
#include "platform/ScriptedUi.h"
#include "platform/SafeFiles.h"
#include "shell/MainWindow.h"
#include "shell/RippleLink.h"
#include "shell/ripple/RippleBytes.h"
#include "support/SettingsFolder.h"
#include "toolframe/ProgramState.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

QImage Gradient()
{
    QImage picture(560, 350, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x + 2 * y) % 256));
    return picture;
}

// The bounding box of the pixels where two pictures differ.
QRect ChangedArea(const QImage& a, const QImage& b)
{
    QRect area;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                area |= QRect(x, y, 1, 1);
    return area;
}

mode_t Mode(const QString& path)
{
    struct stat info {};
    lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class LauncherRipple : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test process gets its own per-user folders.
        QCoreApplication::setApplicationName(QStringLiteral("ripple_tests_%1").arg(QCoreApplication::applicationPid()));
        QDir(RippleLink::PrivateFolder()).removeRecursively();
        ui.programDirectory = programDirectory.path();
        ASSERT_TRUE(picture.save(programDirectory.filePath(QStringLiteral("qwrf.bmp")), "BMP"));
        window = std::make_unique<MainWindow>(state, ui);
        background = window->Surface();
        // The water is stepped only where it can be seen.
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        window.reset();
        QDir(QFileInfo(RippleLink::PrivateFolder()).absolutePath()).removeRecursively();
    }

    QString Marker() const { return RippleLink::UserDataFolder() + QStringLiteral("/a"); }
    QString Library() const { return RippleLink::PrivateFolder() + QStringLiteral("/WaterDll.dll"); }
    QImage Shown() const { return window->Surface().convertToFormat(QImage::Format_RGB32); }
    void WriteMarker() const
    {
        ASSERT_TRUE(QDir().mkpath(RippleLink::UserDataFolder()));
        QFile file(Marker());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x01\x00\x00\x00", 4);
    }
    // After an odd number of steps a drop goes into the second field, which
    // reaches the drawn one two steps later.
    void Settle()
    {
        window->OnTimerTick();
        window->OnTimerTick();
    }
    QAction* Item(const QString& text) const
    {
        for (QAction* item : window->RippleMenu()->actions())
            if (item->text() == text)
                return item;
        return nullptr;
    }
    void Choose(const QString& text)
    {
        window->OnRightPressed(QPoint(100, 300));
        QAction* item = Item(text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        item->trigger();
        window->RippleMenu()->close();
    }

    QTemporaryDir programDirectory;
    const QImage picture = Gradient();
    ProgramState state;
    ScriptedUi ui;
    std::unique_ptr<MainWindow> window;
    QImage background;
};

// A Ui whose modal run lets the test look at the launcher meanwhile.
struct WatchingUi : ScriptedUi {
    std::function<void()> whileOpen;
    void RunModal(QWidget* window) override
    {
        ScriptedUi::RunModal(window);
        if (whileOpen)
            whileOpen();
    }
};

// Steps the water as its timer would, until the timer stops (or a bound).
int TicksUntilTheTimerStops(MainWindow& window)
{
    int ticks = 0;
    while (window.Timer()->isActive() && ticks < 5000) {
        window.OnTimerTick();
        ++ticks;
    }
    return ticks;
}

TEST_F(LauncherRipple, CreationInstallsThePrivateLibraryAndRipplesThePicture)
{
    window->OnCreated();
    EXPECT_EQ(state.DrawingTextHeight, 2.0);
    ASSERT_TRUE(QFileInfo::exists(Library()));
    EXPECT_EQ(Mode(RippleLink::PrivateFolder()), 0700u);
    EXPECT_EQ(Mode(Library()), 0600u);
    EXPECT_TRUE(window->Timer()->isActive());
    EXPECT_EQ(window->Timer()->interval(), 10);

    window->OnTimerTick();
    EXPECT_EQ(Shown(), picture);   // calm water shows the picture upright

    // A real left press on the window, between the buttons.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(230, 250));
    Settle();
    const QImage splashed = Shown();
    const QRect changed = ChangedArea(splashed, picture);
    EXPECT_FALSE(changed.isEmpty());
    // The rings sit under the press: the picture is drawn upright.
    EXPECT_LE(std::abs(changed.center().x() - 230), 3);
    EXPECT_LE(std::abs(changed.center().y() - 250), 3);
    EXPECT_LE(changed.width(), 2 * 64);
    Settle();
    EXPECT_NE(Shown(), splashed);   // the water moves on
}

TEST_F(LauncherRipple, TheTimerRunsOnlyWhileTheWaterMoves)
{
    window->OnCreated();
    ASSERT_TRUE(window->Timer()->isActive());
    // Calm water after a restart: a few steps show the picture, then rest.
    EXPECT_LE(TicksUntilTheTimerStops(*window), 10);
    EXPECT_FALSE(window->WaterMoving());
    EXPECT_EQ(Shown(), picture);

    struct Stroke {
        const char* name;
        void (MainWindow::*handler)(QPoint);
        QPoint at;
    };
    for (const Stroke& stroke : {Stroke{"a mouse move", &MainWindow::OnMouseMoved, {400, 300}},
                                 Stroke{"a left press", &MainWindow::OnLeftPressed, {230, 250}}}) {
        SCOPED_TRACE(stroke.name);
        (window.get()->*stroke.handler)(stroke.at);
        EXPECT_TRUE(window->Timer()->isActive());
        const int ticks = TicksUntilTheTimerStops(*window);
        EXPECT_GT(ticks, 100);    // the rings spread and die away first
        EXPECT_LT(ticks, 5000);
        EXPECT_EQ(Shown(), picture);   // and the water is calm again
    }
    window->OnMouseMoved(QPoint(560, 100));   // off the picture: the water stays still
    EXPECT_LE(TicksUntilTheTimerStops(*window), 10);
    EXPECT_EQ(Shown(), picture);
}

TEST_F(LauncherRipple, NoStepsWhileMinimisedHiddenOrCovered)
{
    window->OnCreated();
    window->OnLeftPressed(QPoint(280, 175));
    ASSERT_TRUE(window->Timer()->isActive());

    window->showMinimized();
    EXPECT_FALSE(window->Timer()->isActive());
    window->showNormal();
    EXPECT_TRUE(window->Timer()->isActive());   // the water still moves

    window->hide();
    EXPECT_FALSE(window->Timer()->isActive());
    window->show();
    EXPECT_TRUE(window->Timer()->isActive());

    // A tool window opened from the launcher lies over it while it is open.
    WatchingUi watching;
    MainWindow launcher(state, watching);
    launcher.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&launcher));
    launcher.OnCreated();
    launcher.OnLeftPressed(QPoint(280, 175));
    bool steppedWhileOpen = true;
    watching.whileOpen = [&] {
        steppedWhileOpen = launcher.Timer()->isActive();
        if (auto* tool = watching.modalWindow.data())
            tool->close();
    };
    launcher.OpenTool(WindowKind::ForwardCalc);
    EXPECT_FALSE(steppedWhileOpen);
    EXPECT_TRUE(launcher.Timer()->isActive());
}

TEST_F(LauncherRipple, MouseMovesStirSmallRings)
{
    window->OnCreated();
    window->OnTimerTick();
    window->OnMouseMoved(QPoint(400, 300));
    Settle();
    const QImage stirred = Shown();
    const QRect changed = ChangedArea(stirred, picture);
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_TRUE(QRect(400 - 8, 300 - 8, 17, 17).contains(changed)) << changed.x() << ", " << changed.y();
    window->OnMouseMoved(QPoint(560, 100));   // off the picture: no step, no drawing
    EXPECT_EQ(Shown(), stirred);
}

TEST_F(LauncherRipple, MarkerAtStartLeavesTheEffectOff)
{
    WriteMarker();
    window->OnCreated();
    EXPECT_EQ(state.DrawingTextHeight, 2.0);
    EXPECT_FALSE(QFileInfo::exists(Library()));
    EXPECT_FALSE(window->Timer()->isActive());
    window->OnTimerTick();
    window->OnLeftPressed(QPoint(280, 175));
    window->OnMouseMoved(QPoint(281, 175));
    EXPECT_EQ(window->Surface(), background);
}

TEST_F(LauncherRipple, HidingWritesTheMarkerStopsTheRippleAndResetsTextHeight)
{
    window->OnCreated();
    window->OnLeftPressed(QPoint(280, 175));
    state.DrawingTextHeight = 5.0;   // as the text size dialog may leave it

    window->OnRightPressed(QPoint(100, 300));
    for (const char* text : {"显示水波纹", "关闭水波纹显示以节省资源"}) {
        QAction* item = Item(QString::fromUtf8(text));
        ASSERT_NE(item, nullptr) << text;
        EXPECT_TRUE(item->isEnabled() && item->isVisible()) << text;
    }
    EXPECT_TRUE(window->RippleMenu()->isVisible());
    Choose(QStringLiteral("关闭水波纹显示以节省资源"));

    EXPECT_EQ(Contents(Marker()), QByteArray("\x01\x00\x00\x00", 4));
    EXPECT_EQ(window->RippleMarkerFile(), Marker());
    // Nothing goes beside the program, though its folder is writable here.
    EXPECT_EQ(QDir(programDirectory.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"qwrf.bmp"});
    EXPECT_EQ(state.DrawingTextHeight, 2.0);
    const QImage last = Shown();   // the last frame stays
    window->OnTimerTick();
    window->OnLeftPressed(QPoint(200, 100));
    EXPECT_EQ(Shown(), last);
}

TEST_F(LauncherRipple, ShowingDeletesTheMarkerAndRestartsFromCalmWater)
{
    struct Case { const char* name; bool startHidden; };
    for (const Case c : {Case{"while on", false}, Case{"while off", true}}) {
        SCOPED_TRACE(c.name);
        QFile::remove(Marker());
        if (c.startHidden)
            WriteMarker();
        window->OnCreated();
        window->OnLeftPressed(QPoint(280, 175));
        state.DrawingTextHeight = 3.5;
        Choose(QStringLiteral("显示水波纹"));
        EXPECT_FALSE(QFileInfo::exists(Marker()));
        EXPECT_EQ(state.DrawingTextHeight, 2.0);
        window->OnTimerTick();
        EXPECT_EQ(Shown(), picture);
    }
}

TEST_F(LauncherRipple, MarkerIsTestedOnEveryEvent)
{
    window->OnCreated();
    window->OnLeftPressed(QPoint(280, 175));
    WriteMarker();   // by hand, while the effect runs
    const QImage frozen = Shown();
    window->OnTimerTick();
    window->OnMouseMoved(QPoint(10, 10));
    EXPECT_EQ(Shown(), frozen);
    QFile::remove(Marker());
    window->OnTimerTick();
    EXPECT_NE(Shown(), frozen);
}

TEST_F(LauncherRipple, MissingPictureShowsNothingAndKeepsTheLauncherWorking)
{
    QFile::remove(programDirectory.filePath(QStringLiteral("qwrf.bmp")));
    window->OnCreated();
    EXPECT_EQ(state.DrawingTextHeight, 2.0);
    window->OnTimerTick();
    window->OnLeftPressed(QPoint(280, 175));
    window->OnMouseMoved(QPoint(100, 100));
    EXPECT_EQ(window->Surface(), background);
}

TEST_F(LauncherRipple, LibraryThatCannotBeWrittenLeavesTheLauncherWithoutTheEffect)
{
    // A file where the private folder should be.
    QDir().mkpath(QFileInfo(RippleLink::PrivateFolder()).absolutePath());
    QFile blocker(RippleLink::PrivateFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    window->OnCreated();
    EXPECT_EQ(state.DrawingTextHeight, 2.0);
    window->OnTimerTick();
    window->OnLeftPressed(QPoint(280, 175));
    EXPECT_EQ(window->Surface(), background);
}

TEST_F(LauncherRipple, LoadedLibraryKeepsServingWhenItCannotBeWrittenAgain)
{
    window->OnCreated();
    QDir(RippleLink::PrivateFolder()).removeRecursively();
    QFile blocker(RippleLink::PrivateFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    Choose(QStringLiteral("显示水波纹"));
    window->OnTimerTick();
    EXPECT_EQ(Shown(), picture);
    window->OnLeftPressed(QPoint(280, 175));
    Settle();
    EXPECT_NE(Shown(), picture);
}

// A marker that cannot be written or removed is said, with its name and the
// reason; the effect then stays as the marker's place leaves it. A pipe
// in its place can be removed, so showing succeeds there.
TEST_F(LauncherRipple, AMarkerThatCannotBeWrittenOrRemovedIsSaid)
{
    const struct {
        const char* name;
        const char* item;
        std::function<bool(const QString&)> place;
        QString message;  // empty: no message
        bool effectOn;
    } cases[] = {
        {"a folder named a, shown", "显示水波纹", [](const QString& p) { return QDir().mkpath(p); },
         "无法删除水波纹的设置文件 %1：" + FileErrorText(EISDIR), false},
        {"a folder named a, hidden", "关闭水波纹显示以节省资源", [](const QString& p) { return QDir().mkpath(p); },
         "无法写入水波纹的设置文件 %1：", false},
        {"a pipe named a, hidden", "关闭水波纹显示以节省资源",
         [](const QString& p) { return mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
         "无法写入水波纹的设置文件 %1：", false},
        {"a pipe named a, shown", "显示水波纹",
         [](const QString& p) { return mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(RippleLink::UserDataFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(RippleLink::UserDataFolder()));
        ASSERT_TRUE(c.place(Marker()));
        ui.messages.clear();
        ui.sounds.clear();
        Choose(QString::fromUtf8(c.item));
        if (c.message.isEmpty()) {
            EXPECT_TRUE(ui.messages.empty());
        } else {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_TRUE(ui.messages[0].text.startsWith(c.message.arg(Marker()))) << ui.messages[0].text.toStdString();
            EXPECT_FALSE(ui.messages[0].text.endsWith(QStringLiteral("："))) << "no reason given";
            EXPECT_EQ(ui.messages[0].caption, "错误");
            EXPECT_EQ(ui.sounds, QStringList{"AlertSound"});
        }
        EXPECT_EQ(state.DrawingTextHeight, 2.0);
        const QImage before = Shown();
        window->OnLeftPressed(QPoint(280, 175));
        Settle();
        EXPECT_EQ(Shown() != before, c.effectOn);
    }
}

TEST(RippleLinkInstall, TightensItsOwnFolderAndRefusesOneItCannotTrust)
{
    QTemporaryDir root;
    const QString loose = root.filePath(QStringLiteral("loose"));
    ASSERT_TRUE(QDir().mkdir(loose));
    chmod(QFile::encodeName(loose).constData(), 0777);
    EXPECT_NE(RippleLink::Install(loose), nullptr);
    EXPECT_EQ(Mode(loose), 0700u);
    EXPECT_EQ(Mode(loose + QStringLiteral("/WaterDll.dll")), 0600u);

    const QString linked = root.filePath(QStringLiteral("linked"));
    ASSERT_TRUE(QFile::link(loose, linked));
    EXPECT_EQ(RippleLink::Install(linked), nullptr);
    EXPECT_EQ(RippleLink::Install(QString()), nullptr);
}

// The private copy is written only when it is not this program's library,
// and then replaced whole: a copy that is loaded must not see its file
// rewritten under it.
TEST(RippleLinkInstall, KeepsItsOwnCopyAndReplacesAnyOtherWhole)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("WaterDll.dll"));
    const auto inode = [&] {
        struct stat info {};
        stat(QFile::encodeName(file).constData(), &info);
        return info.st_ino;
    };
    const auto replaceWith = [&](const QByteArray& bytes) {
        QFile other(folder.filePath(QStringLiteral("other")));
        other.open(QIODevice::WriteOnly);
        other.write(bytes);
        other.close();
        other.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        rename(QFile::encodeName(other.fileName()).constData(), QFile::encodeName(file).constData());
        return inode();
    };

    const ino_t stranger = replaceWith("an older or damaged library");
    std::unique_ptr<RippleLink> first = RippleLink::Install(folder.path());
    ASSERT_NE(first, nullptr);
    const ino_t own = inode();
    EXPECT_NE(own, stranger);
    EXPECT_EQ(QFileInfo(file).size(), qint64(RippleLibraryByteCount));

    EXPECT_NE(RippleLink::Install(folder.path()), nullptr);
    EXPECT_EQ(inode(), own);

    chmod(QFile::encodeName(file).constData(), 0644);
    EXPECT_NE(RippleLink::Install(folder.path()), nullptr);
    EXPECT_NE(inode(), own);
    EXPECT_EQ(Mode(file), 0600u);

    const ino_t changed = replaceWith(QByteArray(qsizetype(RippleLibraryByteCount), 'x'));
    EXPECT_NE(RippleLink::Install(folder.path()), nullptr);
    EXPECT_NE(inode(), changed);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("WaterDll.dll")});

    const QImage picture = Gradient();
    QImage surface(560, 350, QImage::Format_RGB32);
    first->Init(picture);
    first->Timer(surface, QPoint(0, 0));
    EXPECT_EQ(surface, picture);
}

// Writes a file whole into the folder of a descriptor, as its owner would.
bool WriteInto(int folder, const char* name, const QByteArray& bytes)
{
    const int file = openat(folder, "swap.tmp", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool written = file >= 0 && write(file, bytes.constData(), size_t(bytes.size())) == bytes.size();
    if (file >= 0)
        close(file);
    return written && renameat(folder, "swap.tmp", folder, name) == 0;
}

// Someone who owns a folder above the private one swaps it, over and over,
// with a look-alike that holds their own library. However the swaps fall
// between the checks and the load, the library loaded is the program's own.
TEST(RippleLinkInstall, LoadsTheCopyItCheckedWhileAFolderAboveIsSwapped)
{
    QTemporaryDir root;
    const QByteArray ancestor = QFile::encodeName(root.filePath(QStringLiteral("ancestor")));
    const QByteArray other = QFile::encodeName(root.filePath(QStringLiteral("other")));
    for (const QByteArray& folder : {ancestor, other}) {
        ASSERT_EQ(mkdir(folder.constData(), 0755), 0);
        ASSERT_EQ(mkdir((folder + "/ripple").constData(), 0700), 0);
    }
    const int otherFolder = open((other + "/ripple").constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(otherFolder, 0);
    QFile impostorFile(QStringLiteral(RIPPLE_IMPOSTOR));
    ASSERT_TRUE(impostorFile.open(QIODevice::ReadOnly));
    const QByteArray impostor = impostorFile.readAll();
    if (renameat2(AT_FDCWD, ancestor.constData(), AT_FDCWD, other.constData(), RENAME_EXCHANGE) != 0)
        GTEST_SKIP() << "no atomic exchange of folders here";

    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        while (!stop)
            renameat2(AT_FDCWD, ancestor.constData(), AT_FDCWD, other.constData(), RENAME_EXCHANGE);
    });
    const QImage picture = Gradient();
    int impostorsLoaded = 0;
    int failed = 0;
    for (int round = 0; round < 60; ++round) {
        // The look-alike gets its library back each round, wherever it is now.
        ASSERT_TRUE(WriteInto(otherFolder, RippleLink::FileName, impostor));
        std::unique_ptr<RippleLink> link = RippleLink::Install(QFile::decodeName(ancestor + "/ripple"));
        if (!link) {
            ++failed;
            continue;
        }
        QImage surface(picture.size(), QImage::Format_RGB32);
        link->Init(picture);
        link->Timer(surface, QPoint(0, 0));
        impostorsLoaded += surface == picture ? 0 : 1;
    }
    stop = true;
    swapper.join();
    close(otherFolder);
    EXPECT_EQ(impostorsLoaded, 0);
    EXPECT_EQ(failed, 0);
}

// The settings folder is the data home's lanhe folder for every user: a
// relative XDG_DATA_HOME is ignored, as the base-directory rules say (it
// would put the folder under whatever folder the program was started in).
TEST(RippleLinkInstall, OneSettingsFolderUnderTheDataHome)
{
    // Only the paths are asked for here; nothing is written.
    const auto paths = [](const QByteArray& dataHome) {
        SettingsFolderAt settings(dataHome, QStringLiteral("lanhe"));
        ProgramState state;
        ScriptedUi ui;
        ui.programDirectory = QDir::tempPath();   // writable, and still not used
        return std::pair{RippleLink::PrivateFolder(), MainWindow(state, ui).RippleMarkerFile()};
    };
    const QString home = QDir::homePath() + QStringLiteral("/.local/share/lanhe");
    EXPECT_EQ(paths("relative/data"), std::pair(home + QStringLiteral("/ripple"), home + QStringLiteral("/a")));
    EXPECT_EQ(paths("/absolute/data"),
              std::pair(QStringLiteral("/absolute/data/lanhe/ripple"), QStringLiteral("/absolute/data/lanhe/a")));
}

}  // namespace
