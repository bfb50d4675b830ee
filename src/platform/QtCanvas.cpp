/*
 * Shows the ImageCanvas image in a widget, passes size changes on to Resize, and turns left
 * presses and wheel turns into signals; WheelNotches carries the part of a notch left over between
 * wheel events.
 */
#include "platform/QtCanvas.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

int WheelNotches::Add(int angle)
{
    // With 90 left, an angle of 60 makes 150: one notch, 30 left; a following -40 first drops the
    // 30, giving no notch and -40 left.
    if ((angle > 0 && rest_ < 0) || (angle < 0 && rest_ > 0))
        rest_ = 0;
    const long long total = static_cast<long long>(rest_) + angle;
    rest_ = static_cast<int>(total % Notch);
    // Only the remainder is kept, so notches beyond ten in one report are lost.
    return static_cast<int>(std::clamp<long long>(total / Notch, -MostAtOnce, MostAtOnce));
}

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
    const int notches = notches_.Add(event->angleDelta().y());
    for (int i = 0; i < std::abs(notches); ++i)
        emit Wheel(notches > 0 ? WheelNotches::Notch : -WheelNotches::Notch, event->modifiers(),
                   event->position().toPoint());
    event->accept();
}
