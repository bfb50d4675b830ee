#pragma once
// The on-screen canvas control: a widget showing an ImageCanvas. Moving and
// sizing the widget sizes the picture; wheel and left press are reported.

#include "platform/ImageCanvas.h"

#include <QWidget>

class QtCanvas : public QWidget, public ImageCanvas {
    Q_OBJECT
public:
    explicit QtCanvas(QWidget* parent = nullptr);

    void Repaint() override { update(); }
    void TakeFocus() override { setFocus(Qt::OtherFocusReason); }
    // The mouse position on the canvas.
    QPoint MousePosition() const;

signals:
    void LeftPressed(QPoint position);
    // delta > 0 forward; fired once per wheel event.
    void Wheel(int delta, Qt::KeyboardModifiers modifiers, QPoint position);

protected:
    void Changed() override { update(); }
    QSize WantedSize() const override { return size(); }
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};
