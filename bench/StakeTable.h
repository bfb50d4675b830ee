#pragma once
// What the workbook benchmarks share: the texts of a stake row as the
// alignment's compute writes them, and the memory a process holds.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstring>

// What the alignment's compute writes into a stake row.
inline QString StakeCellText(int row, int column)
{
    const double along = row * 20.0;
    switch (column) {
    case 1: return QStringLiteral("K%1+%2").arg(row / 50).arg(row % 50 * 20);
    case 2: return QString::number(3000000.0 + along * 0.866, 'f', 3);
    case 3: return QString::number(500000.0 + along * 0.5, 'f', 3);
    case 4: return QString::number(3000000.0 + along * 0.866 + 2.5, 'f', 3);
    case 5: return QString::number(500000.0 + along * 0.5 - 4.33, 'f', 3);
    case 6: return QString::number(3000000.0 + along * 0.866 - 3, 'f', 3);
    case 7: return QString::number(500000.0 + along * 0.5 + 5.2, 'f', 3);
    case 8: return QStringLiteral("%1°%2′%3″").arg(30 + row % 300).arg(row % 60).arg(row * 7 % 600 / 10.0);
    default: return QStringLiteral("缓和曲线");
    }
}

// A field of /proc/self/status in kilobytes ("VmRSS:", "VmHWM:"); -1 when unknown.
inline long ProcKilobytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Starts the peak again from what the process holds now, which it returns.
inline long RestartPeak()
{
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly))
        reset.write("5");
    reset.close();
    return ProcKilobytes("VmRSS:");
}

// What a fresh process of this program prints for "--peak" and the arguments.
inline long PeakOfChild(const QStringList& arguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--peak")} + arguments);
    child.waitForFinished(-1);
    return child.readAllStandardOutput().trimmed().toLong();
}
