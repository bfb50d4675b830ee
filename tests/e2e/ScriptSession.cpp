/*
 * Runs one script through a ScriptRunner built from the given folders and keeps what Run returned
 * as ok, with the runner's transcript read after the run ends. Cell lookups search the
 * transcript's dumps, each with a cells array of [row, column, text] triples.
 */
#include "support/ScriptSession.h"

#include "ScriptRunner.h"

QString ScriptResult::Cell(int row, int col) const
{
    // With no dumps the index is -1, so DumpCell returns an empty string.
    return DumpCell(static_cast<int>(transcript["dumps"].toArray().size()) - 1, row, col);
}

QString ScriptResult::DumpCell(int dump, int row, int col) const
{
    const QJsonArray dumps = transcript["dumps"].toArray();
    if (dump < 0 || dump >= dumps.size())
        return {};
    for (const QJsonValue& v : dumps[dump].toObject()["cells"].toArray()) {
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
