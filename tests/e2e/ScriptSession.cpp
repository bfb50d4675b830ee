#include "support/ScriptSession.h"

#include "ScriptRunner.h"

QString ScriptResult::Cell(int row, int col) const
{
    const QJsonArray dumps = transcript["dumps"].toArray();
    if (dumps.isEmpty())
        return {};
    for (const QJsonValue& v : dumps.last().toObject()["cells"].toArray()) {
        const QJsonArray cell = v.toArray();
        if (cell[0].toInt() == row && cell[1].toInt() == col)
            return cell[2].toString();
    }
    return {};
}

ScriptResult RunScript(const QString& script, const QString& outputFolder, const QString& programDirectory)
{
    ScriptOptions options;
    options.outputFolder = outputFolder;
    options.programDirectory = programDirectory;
    ScriptRunner runner(options);
    ScriptResult result;
    result.ok = runner.Run(script);
    result.transcript = runner.Transcript();
    return result;
}
