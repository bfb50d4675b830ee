#pragma once
// The printer object on a QPrinter: one landscape page in fixed logical
// units, fitted to the page's printable area.

#include "platform/Ui.h"

#include <memory>

class QPainter;
class QPrinter;

class DevicePrinter : public PagePrinter {
public:
    static constexpr int UnitsWide = 2700;
    static constexpr int UnitsHigh = 2100;

    // Prints to the system's default printer, or to a PDF file when pdfPath is set.
    explicit DevicePrinter(const QString& pdfPath = {});
    ~DevicePrinter() override;

    void SetDocumentName(const QString& name) override;
    bool Start() override;
    void DrawPicture(const QByteArray& picture, int left, int top, int width, int height,
                     int transparentColour) override;
    void DrawText(int left, int top, const QString& text) override;
    void End() override;

private:
    QString pdfPath_;
    QString documentName_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
};

// Colour reference (blue-green-red) to an opaque RGB value.
unsigned int RgbOfColourReference(int colour);
