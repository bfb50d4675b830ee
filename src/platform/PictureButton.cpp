/*
 * A button drawn from PNG pictures under the resource path, with normal, hover and pressed states.
 * The constructor loads only the normal picture and sizes the button to it, and Loaded decodes the
 * other two on first paint. Enter and leave events track hovering, and each mouse move emits
 * MouseMoved.
 */
#include "platform/PictureButton.h"

#include "platform/Pictures.h"

#include <QPainter>

PictureButton::PictureButton(const QString& group, const QString& pictureName, const QString& controlName,
                             QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(controlName);
    // Without tracking, mouseMoveEvent would only arrive while a mouse button is held.
    setMouseTracking(true);
    base_ = QStringLiteral(":/pictures/%1/%2_").arg(group, pictureName);
    normal_ = QPixmap::fromImage(ReadPicture(base_ + QStringLiteral("normal.png"), "PNG"));
    if (!normal_.isNull())
        resize(normal_.size());
}

// The hover and pressed pictures are decoded when first shown, which keeps
// opening a window with many buttons quick.
const QPixmap& PictureButton::Loaded(QPixmap& picture, const char* state)
{
    // With no normal picture the others are never tried. A state picture that fails to decode
    // stays null, so it is tried again on each paint and normal is shown meanwhile.
    if (picture.isNull() && !normal_.isNull())
        picture = QPixmap::fromImage(ReadPicture(base_ + QLatin1String(state), "PNG"));
    return picture.isNull() ? normal_ : picture;
}

QSize PictureButton::sizeHint() const
{
    return normal_.isNull() ? QSize(80, 32) : normal_.size();
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPixmap& picture = isDown() ? Loaded(pressed_, "pressed.png") : (hovered_ ? Loaded(hover_, "hover.png") : normal_);
    if (picture.isNull()) {
        // Without pictures the control still shows where it is and what it is.
        p.fillRect(rect(), isDown() ? QColor(0xB0, 0xC4, 0xDE) : QColor(0xE0, 0xE8, 0xF0));
        // The outline is drawn one pixel in so its right and bottom edges fall inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.drawText(rect(), Qt::AlignCenter, objectName());
        return;
    }
    p.drawPixmap(rect(), picture);
}

void PictureButton::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PictureButton::mouseMoveEvent(QMouseEvent* event)
{
    emit MouseMoved();
    QAbstractButton::mouseMoveEvent(event);
}
