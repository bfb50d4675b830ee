#include "platform/ProgramModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QtDebug>

QString ProgramModulePath(const QString& executableFolder, const QString& fileName)
{
    return QDir::cleanPath(executableFolder + QStringLiteral("/" LANHE_MODULES_FROM_BIN "/") + fileName);
}

QFunctionPointer ProgramModuleEntry(const QString& fileName, const char* entry)
{
    QLibrary library(ProgramModulePath(QCoreApplication::applicationDirPath(), fileName));
    const QFunctionPointer function = library.resolve(entry);
    if (!function)
        qWarning().noquote() << "cannot load" << fileName << library.errorString();
    return function;
}
