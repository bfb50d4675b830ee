#pragma once
// A button drawn from three pictures: normal, hover and pressed. The pictures
// are the resources ":/pictures/<group>/<name>_normal.png" and so on.

#include <QAbstractButton>
#include <QPixmap>

class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    PictureButton(const QString& group, const QString& pictureName, const QString& controlName,
                  QWidget* parent = nullptr);

    QSize sizeHint() const override;

signals:
    void MouseMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    const QPixmap& Loaded(QPixmap& picture, const char* state);

    QString base_;
    QPixmap normal_, hover_, pressed_;
    bool hovered_ = false;
};
