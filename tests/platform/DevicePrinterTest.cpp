// The printer object: one landscape page of pictures and texts, in PDF here.
#include "platform/DevicePrinter.h"
#include "support/PdfPages.h"

#include <QBuffer>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Encodes a solid-colour image as BMP bytes in memory, the form DrawPicture takes.
QByteArray Bmp(QColor colour, int w = 60, int h = 30)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Runs one job into the PDF; the inner scope ends the printer's life before the page is rendered
// back. A failed Start is reported, but drawing still runs.
QImage PrintOnePage(const QString& pdf, const std::function<void(PagePrinter&)>& draw)
{
    {
        DevicePrinter printer(pdf);
        printer.SetDocumentName("岚禾公路测量软件打印图形");
        EXPECT_TRUE(printer.Start());
        draw(printer);
        printer.End();
    }
    return PdfPageImage(pdf);
}
}  // namespace

TEST(DevicePrinter, PictureAndFooterLandOnOneLandscapePage)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("canvas.pdf");
    const QImage page = PrintOnePage(pdf, [](PagePrinter& p) {
        p.DrawPicture(Bmp(Qt::red), 100, 100, 2500, 1313, 1);
        p.DrawText(1000, 1950, "岚禾公路测量软件    2024-05-01");
    });
    ASSERT_FALSE(page.isNull());
    // Landscape: the rendered page is wider than it is tall.
    EXPECT_GT(page.width(), page.height());
    EXPECT_EQ(PdfPageCount(pdf), 1);
    // The footer may come back from the PDF with or without its run of blanks, so either form
    // passes.
    EXPECT_TRUE(PdfText(pdf).contains("岚禾公路测量软件    2024-05-01") ||
                WithoutBlanks(PdfText(pdf)).contains("岚禾公路测量软件2024-05-01"));
    // The picture covers most of the page's upper part.
    const int red = CountPixels(page, IsRed);
    // Red must fill over a third of the page area, the middle at a third of the height must be
    // red, and the bottom row must not be.
    EXPECT_GT(red, page.width() * page.height() / 3);
    EXPECT_TRUE(IsRed(page.pixelColor(page.width() / 2, page.height() / 3)));
    EXPECT_FALSE(IsRed(page.pixelColor(page.width() / 2, page.height() - 2)));
}

TEST(DevicePrinter, TheTransparentColourIsLeftUnprinted)
{
    QTemporaryDir dir;
    // Colour reference 255 is red; -16777215 and 1 print every pixel.
    const struct {
        int transparent;
        bool printed;
    } cases[] = {{255, false}, {1, true}, {-16777215, true}};
    for (const auto& c : cases) {
        const QImage page = PrintOnePage(dir.filePath("t.pdf"), [&](PagePrinter& p) {
            p.DrawPicture(Bmp(Qt::red), 100, 100, 1700, 850, c.transparent);
        });
        // More than 100 red pixels counts as printed, so a page with only a few stray red pixels
        // still counts as unprinted.
        EXPECT_EQ(CountPixels(page, IsRed) > 100, c.printed) << c.transparent;
    }
}

TEST(DevicePrinter, DrawingOutsideAJobOrFromNoImageDoesNothing)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("none.pdf");
    // A printer that was never started: neither DrawText nor End may create the file.
    DevicePrinter printer(pdf);
    printer.DrawText(10, 10, "lost");
    printer.End();
    EXPECT_FALSE(QFile::exists(pdf));
    const QImage page = PrintOnePage(pdf, [](PagePrinter& p) {
        // Bytes that decode to no image and a picture of zero width both draw nothing, so only the
        // footer text remains.
        p.DrawPicture(QByteArray("not a picture"), 100, 100, 2500, 1313, 1);
        p.DrawPicture(Bmp(Qt::red), 100, 100, 0, 1313, 1);
        p.DrawText(1000, 1950, "only the footer");
    });
    EXPECT_EQ(CountPixels(page, IsRed), 0);
    EXPECT_TRUE(PdfText(pdf).contains("only the footer"));
}

TEST(DevicePrinter, WithoutAnyPrinterAJobDoesNotStart)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    // Skipped where any printer exists, since Start could then succeed on that printer.
    DevicePrinter printer;
    EXPECT_FALSE(printer.Start());
    printer.DrawText(100, 100, "nowhere");   // and drawing then is harmless
    printer.End();
}
