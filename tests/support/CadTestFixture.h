/*
 * Gives drawing-program tests a temporary folder as the drawing program's output, registered
 * before each test and undone afterwards, and reads the numbered drawings back through the DXF
 * test reader.
 */
#pragma once
// Tests of the drawing program and its driver: the stand-in registered and
// writing into a private folder, its running instance ended after each test.

#include "DxfTestReader.h"
#include "drivers/standins/DrawingProgram.h"
#include "drivers/standins/Standins.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class DrawingProgramFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The output folder is set before Register. TearDown undoes the steps in reverse: it ends
        // the running instance before unregistering, then clears the folder and forgets the
        // written files.
        ASSERT_TRUE(folder.isValid());
        DrawingProgram::SetOutputFolder(folder.path());
        DrawingProgram::Register();
        ForgetWrittenStandinFiles();
    }
    void TearDown() override
    {
        DrawingProgram::EndRunningInstance();
        DrawingProgram::Unregister();
        DrawingProgram::SetOutputFolder(QString());
        ForgetWrittenStandinFiles();
    }

    // n picks the numbered file: DrawingPath(2) is Drawing2.dxf in the folder.
    QString DrawingPath(int n = 1) const { return QDir(folder.path()).filePath(QString("Drawing%1.dxf").arg(n)); }
    bool DrawingWritten(int n = 1) const { return QFileInfo::exists(DrawingPath(n)); }
    DxfReadFile ReadDrawing(int n = 1) const
    {
        const auto file = ReadDxfFile(DrawingPath(n));
        // An unreadable file adds a failure and yields an empty DxfReadFile, so the test continues
        // with no entities.
        if (!file) {
            ADD_FAILURE() << "no drawing " << DrawingPath(n).toStdString();
            return DxfReadFile{};
        }
        EXPECT_TRUE(file->error.isEmpty()) << file->error.toStdString();
        return *file;
    }

    QTemporaryDir folder;
};
