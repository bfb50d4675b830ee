/*
 * Runs the system Python on the ezdxf reading script over the given drawings and returns its JSON
 * output, while EzdxfMissing first probes the interpreter and the ezdxf import so that a test can
 * skip with the reason.
 */
#include "support/EzdxfReading.h"

#include "support/TestData.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
// The system's Python, which has Debian's ezdxf, whatever python3 is first on PATH.
const QString Python = QStringLiteral("/usr/bin/python3");

QString Script()
{
    return TestDataPath(QStringLiteral("../support/ezdxf-read.py"));
}
}  // namespace

QString EzdxfMissing()
{
    if (!QFileInfo(Python).isExecutable())
        return QStringLiteral("/usr/bin/python3 is not installed");
    QProcess probe;
    probe.start(Python, {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
    // A probe that times out and one that exits nonzero both count as ezdxf missing.
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        return QStringLiteral("ezdxf is not installed (Debian package python3-ezdxf)");
    return {};
}

QJsonObject ReadWithEzdxf(const QStringList& paths)
{
    QProcess reader;
    reader.start(Python, QStringList{Script()} + paths);
    // On timeout the reader is killed and reaped before the failure is recorded, so no stray
    // process outlives the test.
    if (!reader.waitForFinished(120000)) {
        reader.kill();
        reader.waitForFinished();
        ADD_FAILURE() << "ezdxf did not finish";
        return {};
    }
    const QByteArray output = reader.readAllStandardOutput();
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(output).object();
}
