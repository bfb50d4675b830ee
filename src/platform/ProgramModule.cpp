/*
 * Resolves an entry point from a program module found by full path, the executable's folder plus
 * the build-configured module folder, and tells whether a failed load looked like a lack of
 * memory.
 */
#include "platform/ProgramModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QtDebug>

QString ProgramModulePath(const QString& executableFolder, const QString& fileName)
{
    return QDir::cleanPath(executableFolder + QStringLiteral("/" LANHE_MODULES_FROM_BIN "/") + fileName);
}

QFunctionPointer ProgramModuleEntry(const QString& fileName, const char* entry, bool* outOfMemory)
{
    QLibrary library(ProgramModulePath(QCoreApplication::applicationDirPath(), fileName));
    // Resolving loads the library; the QLibrary going out of scope leaves it loaded, so the
    // function stays callable.
    const QFunctionPointer function = library.resolve(entry);
    if (!function)
        qWarning().noquote() << "cannot load" << fileName << library.errorString();
    // The loader says so only in its text: mmap failed, or its own malloc.
    if (outOfMemory)
        *outOfMemory = !function && (library.errorString().contains(QLatin1String("failed to map segment")) ||
                                     library.errorString().contains(QLatin1String("Cannot allocate memory")));
    return function;
}
