/*
 * Prints one landscape page onto a QPrinter, either the system's default printer or a PDF file.
 * Start builds the printer and painter and scales the painter so that the fixed logical page fits
 * the viewport. The drawing calls do nothing until Start succeeds. End finishes the job, and Start
 * and the destructor both call it.
 */
#include "platform/DevicePrinter.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

namespace {
// Text height in printer units: about 10 points on an A4 page.
constexpr int TextUnits = 40;

// A colour outside 0..0xFFFFFF, such as -1, means no transparency. Otherwise each pixel whose RGB
// equals the key, with alpha ignored because it is forced opaque before the compare, becomes fully
// transparent.
QImage WithTransparentColour(QImage image, int colour)
{
    if (colour < 0 || colour > 0xFFFFFF)
        return image;
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = RgbOfColourReference(colour);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
    }
    return image;
}
}  // namespace

unsigned int RgbOfColourReference(int colour)
{
    const unsigned int c = static_cast<unsigned int>(colour);
    // A colour reference of 0x0000FF has red in its low byte, so it gives opaque red 255,0,0.
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

DevicePrinter::DevicePrinter(const QString& pdfPath) : pdfPath_(pdfPath) {}

DevicePrinter::~DevicePrinter()
{
    End();
}

void DevicePrinter::SetDocumentName(const QString& name)
{
    documentName_ = name;
}

bool DevicePrinter::Start()
{
    // A second Start first ends and drops the previous job.
    End();
    // Without a printer Qt would quietly fall back to a PDF with no file.
    if (pdfPath_.isEmpty() && QPrinterInfo::availablePrinterNames().isEmpty())
        return false;
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!pdfPath_.isEmpty()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(pdfPath_);
    }
    printer_->setDocName(documentName_);
    printer_->setPageOrientation(QPageLayout::Landscape);
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        printer_.reset();
        return false;
    }
    const QRect page = painter_->viewport();
    // One scale for both axes keeps the aspect ratio. A 9000x6000 viewport gives min(3.33, 2.857)
    // = 2.857, so the 2100 units fill the height and the 2700 units take about 7714 pixels of the
    // width.
    const double scale = std::min(double(page.width()) / UnitsWide, double(page.height()) / UnitsHigh);
    painter_->scale(scale, scale);
    QFont font = painter_->font();
    font.setPixelSize(TextUnits);
    painter_->setFont(font);
    return true;
}

void DevicePrinter::DrawPicture(const QByteArray& picture, int left, int top, int width, int height,
                                int transparentColour)
{
    if (!painter_)
        return;
    const QImage image = QImage::fromData(picture);
    // Bytes that do not decode to an image, or a box with no area, draw nothing.
    if (image.isNull() || width <= 0 || height <= 0)
        return;
    painter_->drawImage(QRect(left, top, width, height), WithTransparentColour(image, transparentColour));
}

void DevicePrinter::DrawText(int left, int top, const QString& text)
{
    if (!painter_)
        return;
    // The box reaches a whole page's units from (left, top). Without a wrap flag, lines break only
    // at newlines.
    painter_->drawText(QRect(left, top, UnitsWide, UnitsHigh), Qt::AlignLeft | Qt::AlignTop, text);
}

void DevicePrinter::End()
{
    // Ending the painter finishes the page and sends the job, or writes the PDF.
    if (painter_)
        painter_->end();
    painter_.reset();
    printer_.reset();
}
