/*
 * Builds a QIcon whose engine keeps its pictures sorted by width and reads each one from disk only
 * when a size that selects it is first asked for. pixmap and actualSize both choose the entry
 * through Nearest, so the size reported matches the picture drawn, and paint centres that pixmap
 * in its rectangle. Read keeps each decoded pixmap in its entry, and clone copies the entries
 * along with whatever has been read.
 */
#include "platform/PictureIcon.h"

#include "platform/Pictures.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

class PictureIconEngine final : public QIconEngine {
public:
    PictureIconEngine(std::vector<IconPicture> pictures, QByteArray format) : format_(std::move(format))
    {
        // Nearest takes the first entry that covers the request, so this ascending order makes
        // that the smallest, and back() the widest; with pictures 16, 32 and 48 wide, a 24x24
        // request gets the 32.
        std::sort(pictures.begin(), pictures.end(),
                  [](const IconPicture& a, const IconPicture& b) { return a.size.width() < b.size.width(); });
        for (IconPicture& picture : pictures)
            entries_.push_back({std::move(picture), {}, false});
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        if (entries_.empty() || size.isEmpty())
            return {};
        // The checks above guarantee a non-empty list, which Nearest needs for back(); a 20x20
        // request against 16 and 32 scales the 32 down, while a 64x64 one gets the 48 unscaled.
        const QPixmap& picture = Read(Nearest(size));
        // As Qt's own icons: a larger picture is scaled down, a smaller one kept.
        if (picture.width() > size.width() || picture.height() > size.height())
            return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return picture;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap picture = pixmap(rect.size(), mode, state);
        // A 16x16 picture in a 24x24 rectangle lands 4 pixels in on each side.
        const QRect at(rect.topLeft() + QPoint((rect.width() - picture.width()) / 2,
                                               (rect.height() - picture.height()) / 2),
                       picture.size());
        painter->drawPixmap(at, picture);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        if (entries_.empty() || size.isEmpty())
            return {};
        // Answers from the declared size without reading the file: a declared 48x32 asked at 24x24
        // gives 24x16.
        const QSize nearest = Nearest(size).picture.size;
        return nearest.width() > size.width() || nearest.height() > size.height()
                   ? nearest.scaled(size, Qt::KeepAspectRatio)
                   : nearest;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const Entry& entry : entries_)
            sizes << entry.picture.size;
        return sizes;
    }

    QIconEngine* clone() const override { return new PictureIconEngine(*this); }

private:
    struct Entry {
        IconPicture picture;
        QPixmap pixmap;
        // Set after the first attempt even when the read gives a null pixmap, so a bad file is not
        // read again.
        bool read;
    };

    // The smallest picture that covers the size, else the largest.
    Entry& Nearest(const QSize& size)
    {
        const auto covers = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
            return entry.picture.size.width() >= size.width() && entry.picture.size.height() >= size.height();
        });
        return covers != entries_.end() ? *covers : entries_.back();
    }

    const QPixmap& Read(Entry& entry)
    {
        if (!entry.read) {
            entry.pixmap = QPixmap::fromImage(ReadPicture(entry.picture.path, format_.constData()));
            entry.read = true;
        }
        return entry.pixmap;
    }

    std::vector<Entry> entries_;
    QByteArray format_;
};

}  // namespace

QIcon PictureIcon(std::vector<IconPicture> pictures, const char* format)
{
    return QIcon(new PictureIconEngine(std::move(pictures), format));
}
