#pragma once
// The drawing program behind the drawing driver: an in-process program with
// one running instance per process once created. Its active drawing collects
// lines, circles, arcs, polylines and texts; ZoomExtents writes the whole
// drawing so far as a DXF file, one file per running drawing, rewritten at
// each zoom. When the file is no longer what the program last wrote there (a
// user edited and saved it, or removed it), it is left alone and the program
// starts a new drawing in a new file with what was drawn since. A visible
// instance opens the file with the desktop's default application at its
// first write, when opening is allowed (it is off until the program allows
// it, so tests and lanhe-script never open viewers). Failures are shown to
// the user (SetStandinMessages).

#include "drivers/standins/DxfDrawing.h"
#include "platform/Automation.h"

#include <QString>
#include <memory>

struct RunningDrawing;

class DrawingProgram : public AutomationServer {
public:
    DrawingProgram();
    ~DrawingProgram() override;

    // Registers the class under "Autocad.Application.16" and "Autocad.Application".
    static void Register();
    static void Unregister();
    // Ends the running instance, as closing the program would; the next
    // creation starts a new drawing.
    static void EndRunningInstance();

    // The folder the drawings are written to ("岚禾图形" under the user's
    // documents folder unless set).
    static void SetOutputFolder(const QString& folder);
    static QString OutputFolder();
    static void SetOpeningFilesAllowed(bool allowed);

    AutomationVariant GetProperty(const QString& name, const AutomationArgs& args) override;
    bool SetProperty(const QString& name, const AutomationArgs& args, const AutomationVariant& value) override;
    AutomationVariant CallMethod(const QString& name, AutomationArgs& args) override;

private:
    bool WriteDrawing();

    std::shared_ptr<RunningDrawing> drawing_;
    AutomationObject document_;
    bool visible_ = false;
    int windowState_ = 1;  // 1 normal, 2 minimised, 3 maximised
    QString filePath_;       // claimed at the first write
    QByteArray written_;     // digest of what the file was last given
    size_t writtenCount_ = 0;  // entities in the drawing at that write
    size_t firstEntity_ = 0;   // the file's drawing starts at this entity
    bool opened_ = false;
};
