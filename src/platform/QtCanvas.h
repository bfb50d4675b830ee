#pragma once
// The on-screen canvas control: a widget showing an ImageCanvas. Moving and
// sizing the widget sizes the picture; wheel and left press are reported.

#include "platform/ImageCanvas.h"

#include <QWidget>

// Touchpads and high-resolution wheels report one notch in many small
// steps: the angle is added up and counted in whole notches.
class WheelNotches {
public:
    static constexpr int Notch = 120;       // a notch in the wheel's eighths of a degree
    static constexpr int MostAtOnce = 10;   // a bound on what one report may do
    // The whole notches (signed) the angle reaches with what was left
    // before; turning back drops what was left.
    int Add(int angle);

private:
    int rest_ = 0;
};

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
    // delta = ±120, > 0 forward; fired once per whole notch of the wheel.
    void Wheel(int delta, Qt::KeyboardModifiers modifiers, QPoint position);

protected:
    void Changed() override { update(); }
    QSize WantedSize() const override { return size(); }
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    WheelNotches notches_;
};
