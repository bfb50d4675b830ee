#include "platform/UserDataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

QString UserDataFolder()
{
    // The base-directory rules ignore a relative XDG_DATA_HOME; taken as it
    // is, it would name a folder under whatever the working folder is.
    const QString generic = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString base = QDir::isAbsolutePath(generic) ? generic : QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QLatin1Char('/') + QCoreApplication::applicationName());
}
