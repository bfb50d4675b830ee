#pragma once
// The spreadsheet program registered for one test, writing into a temporary
// folder, and what a spreadsheet reader finds in the files it wrote.

#include "drivers/standins/SpreadsheetProgram.h"
#include "drivers/standins/Standins.h"
#include "drivers/standins/xlsx/XlsxReader.h"
#include "platform/ScriptedUi.h"
#include "platform/Sheet.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <utility>

struct SpreadsheetFixture {
    QTemporaryDir dir;

    SpreadsheetFixture()
    {
        SpreadsheetProgram::Register();
        SpreadsheetProgram::SetOutputFolder(dir.path());
        ForgetWrittenStandinFiles();
    }
    ~SpreadsheetFixture()
    {
        SpreadsheetProgram::WritePendingWorkbooks();
        SpreadsheetProgram::Unregister();
        SpreadsheetProgram::SetOutputFolder(QString());
        ForgetWrittenStandinFiles();
    }

    // The file of the last export, once the command has returned.
    static QString LastFile()
    {
        SpreadsheetProgram::WritePendingWorkbooks();
        const QStringList files = WrittenStandinFiles();
        return files.isEmpty() ? QString() : files.last();
    }

    // The cells of the last file's active sheet, by (row, column).
    static std::map<std::pair<int, int>, QString> WrittenCells()
    {
        const std::optional<SpreadsheetWorkbook> book = ReadXlsx(LastFile());
        if (!book)
            return {};
        const SpreadsheetCells& cells = book->sheets[book->activeSheet].cells;
        return {cells.begin(), cells.end()};
    }

    // What a user does in a spreadsheet application: save over the shown file.
    static void SaveOverAsUser(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    }
};

// The non-empty texts of grid rows first … last, columns 1-9, placed as the
// export places them: grid row first + k - 1 in sheet row k.
inline std::map<std::pair<int, int>, QString> GridAsSheet(const Sheet& grid, int first, int last)
{
    std::map<std::pair<int, int>, QString> cells;
    for (int r = first; r <= last; ++r)
        for (int c = 1; c <= 9; ++c)
            if (!grid.Text(r, c).isEmpty())
                cells[{r - first + 1, c}] = grid.Text(r, c);
    return cells;
}

inline QStringList MessageTexts(const ScriptedUi& ui)
{
    QStringList texts;
    for (const ShownMessage& m : ui.messages)
        texts << m.text;
    return texts;
}
