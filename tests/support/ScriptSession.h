#pragma once
// Runs a lanhe-script script in-process and gives its transcript.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

struct ScriptResult {
    QJsonObject transcript;
    bool ok = false;
    // Text of a cell in the last dump, or empty.
    QString Cell(int row, int col) const;
    // Text of a cell in the dump of that index (0 for the first), or empty.
    QString DumpCell(int dump, int row, int col) const;
    QJsonArray Messages() const { return transcript["messages"].toArray(); }
};

ScriptResult RunScript(const QString& script, const QString& outputFolder = {}, const QString& programDirectory = {});
