// What the launcher's start loads: none of Qt's image-format plug-ins (nor
// the libraries they bring). Reading a picture without naming its format
// asks every plug-in whether it reads the file, which loads them all and
// cost the start more than its pictures did.
#include "PrivateFolders.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

bool IsImageFormatLibrary(const QString& path)
{
    const QString name = path.section(QLatin1Char('/'), -1);
    return path.contains(QLatin1String("/imageformats/")) || name.startsWith(QLatin1String("libjpeg")) ||
           name.startsWith(QLatin1String("libgif")) || name.startsWith(QLatin1String("libtiff")) ||
           name.startsWith(QLatin1String("libwebp"));
}

}  // namespace

TEST(StartupLibraries, TheShownLauncherHasLoadedNoImageFormatPlugIn)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess probe;
    probe.setProcessEnvironment(PrivateFolders(home));
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QStringLiteral(LANHE_STARTUP_PROBE), {});
    ASSERT_TRUE(probe.waitForFinished(60000));
    ASSERT_EQ(probe.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(probe.exitCode(), 0);

    const QStringList mapped = QString::fromLocal8Bit(probe.readAllStandardOutput()).split(QLatin1Char('\n'));
    // The probe told what it mapped.
    ASSERT_FALSE(mapped.filter(QStringLiteral("libQt6Widgets")).isEmpty());
    QStringList plugIns;
    for (const QString& path : mapped)
        if (IsImageFormatLibrary(path))
            plugIns << path;
    EXPECT_TRUE(plugIns.isEmpty()) << "loaded at start: " << plugIns.join(QStringLiteral(", ")).toStdString();
}
