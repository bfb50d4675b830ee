/*
 * Checks ProgramDirectoryOf under a temporary prefix, placing a marker picture beside the
 * executable, in share/lanhe, in both or in neither. The executable's folder wins unless only the
 * data folder holds the picture.
 */
#include "platform/QtUi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A prefix laid out as the install rules lay it: bin/ and share/lanhe/.
struct Prefix {
    QTemporaryDir root;
    QString bin = root.filePath("bin");
    QString data = root.filePath("share/lanhe");
    Prefix()
    {
        QDir().mkpath(bin);
        QDir().mkpath(data);
    }
    static void Picture(const QString& folder)
    {
        // Only the two signature bytes are written; the cases differ only in where such a file
        // exists.
        QFile f(folder + "/qwrf.bmp");
        f.open(QIODevice::WriteOnly);
        f.write("BM");
    }
};
}  // namespace

TEST(ProgramDirectory, BesideTheExecutableOrElseTheInstalledDataFolder)
{
    struct Case {
        const char* name;
        bool besideExecutable;
        bool inDataFolder;
        bool expectDataFolder;
    };
    const Case cases[] = {
        {"build folder", true, false, false},
        {"installed", false, true, true},
        {"both: the build's own wins", true, true, false},
        {"neither", false, false, false},
    };
    for (const Case& c : cases) {
        // A fresh prefix for each case keeps pictures from an earlier case out of the next.
        Prefix prefix;
        if (c.besideExecutable)
            Prefix::Picture(prefix.bin);
        if (c.inDataFolder)
            Prefix::Picture(prefix.data);
        EXPECT_EQ(ProgramDirectoryOf(prefix.bin), c.expectDataFolder ? prefix.data : prefix.bin) << c.name;
    }
}
