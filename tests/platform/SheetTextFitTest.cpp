// A cell's text that is too big for its cell is drawn smaller until it fits.
#include "platform/SheetPainting.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

TEST(SheetTextFit, TextsShrinkUntilTheyFitTheirCell)
{
    CellStyle header;
    header.fontSize = 44;
    // CellFont turns the header style's fontSize 44 on a 9-point base into a pixel-sized font, so
    // the checks below can compare pixelSize values.
    const QFont font = CellFont(header, QFont(QStringLiteral("Noto Sans CJK SC"), 9));
    // The inner box of a default cell: 100 x 24 less the padding.
    const QRect cell(0, 0, 94, 22);
    const int centred = Qt::AlignCenter;
    const struct {
        const char* name;
        QString text;
        int flags;
        bool shrinks;
    } cases[] = {
        {"fits as it is", QStringLiteral("坐标X"), centred, false},
        {"wrapped header in a one-line row", QStringLiteral("欲求的B点坐标X"), centred | Qt::TextWordWrap, true},
        {"label wider than its column", QStringLiteral("欲求地面点的经度L"), centred, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fitted font is measured with the same cell and flags it was fitted for, so the two
        // bounds check what would actually be drawn.
        const QFont fitted = FittedFont(font, cell, c.flags, c.text);
        const QRect needed = QFontMetrics(fitted).boundingRect(cell, c.flags, c.text);
        EXPECT_LE(needed.width(), cell.width());
        EXPECT_LE(needed.height(), cell.height());
        // A case "shrinks" exactly when FittedFont returned a smaller pixel size than the start. A
        // text that already fits must come back at its original size.
        EXPECT_EQ(fitted.pixelSize() < font.pixelSize(), c.shrinks);
        EXPECT_GE(fitted.pixelSize(), SheetLook::MinimumTextPixels);
    }
}

TEST(SheetTextFit, ATextThatCannotFitStopsAtTheSmallestSize)
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(13);
    // Two hundred copies of one wide character cannot fit a 94 x 22 box at any size. An empty box
    // is no different: both stop at MinimumTextPixels rather than going lower.
    const QString text(200, QChar(0x6D4B));
    EXPECT_EQ(FittedFont(font, QRect(0, 0, 94, 22), Qt::AlignCenter, text).pixelSize(), SheetLook::MinimumTextPixels);
    EXPECT_EQ(FittedFont(font, QRect(0, 0, 0, 0), Qt::AlignCenter, text).pixelSize(), SheetLook::MinimumTextPixels);
}
