#pragma once
// The tools' worked examples, one lanhe-script script per window in
// tests/e2e/examples: opened, typed and computed. The end-to-end tests start
// from them and the demonstration videos are recorded from them.

#include <QFile>
#include <QString>

// The worked example of a window ("ForwardCalcWindow"); empty when missing.
inline QString WorkedExampleScript(const QString& window)
{
    QFile file(QStringLiteral(LANHE_WORKED_EXAMPLES "/%1.script").arg(window));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The traverse adjustment's example with five stations, typed and computed.
inline QString TraverseExampleScript()
{
    return WorkedExampleScript(QStringLiteral("TraverseAdjustmentWindow"));
}
