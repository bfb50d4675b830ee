#pragma once
// The readers under fuzz take a file name, so each input is written to one
// file in a private folder that lives as long as the fuzzer.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

inline QString WriteFuzzInput(const char* name, const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        __builtin_trap();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return path;
}
