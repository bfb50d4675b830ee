// Draws every picture and synthesises every sound the program carries.
// Usage: make_assets <output folder> <button table>
// Run at build time; the outputs are compiled in as Qt resources.

#include "AssetButtons.h"
#include "AssetFigures.h"
#include "AssetLandscape.h"
#include "AssetSounds.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_assets <output folder> <button table>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (const char* folder : {"sounds", "pictures/launcher", "pictures/toolframe", "pictures/figures", "icons"})
        if (!QDir().mkpath(root + QLatin1Char('/') + QLatin1String(folder))) {
            std::fprintf(stderr, "make_assets: cannot create %s in %s\n", folder, argv[1]);
            return 1;
        }
    bool written = WriteSounds(root + QStringLiteral("/sounds"))
        && WriteButtons(QString::fromLocal8Bit(argv[2]), root)
        && WriteBackground(root + QStringLiteral("/pictures/launcher/background.bmp"))
        && WriteFigures(root + QStringLiteral("/pictures/figures"));
    for (int size : IconSizes)
        written = written && WriteIcon(root + QStringLiteral("/icons/lanhe-%1.png").arg(size), size);
    return written ? 0 : 1;
}
