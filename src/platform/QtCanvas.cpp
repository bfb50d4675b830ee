#include "platform/QtCanvas.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

QtCanvas::QtCanvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QPoint QtCanvas::MousePosition() const
{
    return mapFromGlobal(QCursor::pos());
}

void QtCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, Image());
}

void QtCanvas::resizeEvent(QResizeEvent*)
{
    Resize(width(), height());
}

void QtCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit LeftPressed(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

void QtCanvas::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta != 0)
        emit Wheel(delta, event->modifiers(), event->position().toPoint());
    event->accept();
}
