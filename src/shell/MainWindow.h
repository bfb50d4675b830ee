#pragma once
// The launcher: ten picture buttons that open the tools modally, a close
// button, balloon tips, launch sounds and the water ripple over its picture.

#include "toolframe/WindowKind.h"

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class PictureButton;
class QMenu;
struct ProgramState;
class Ui;
class RippleLink;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(ProgramState& state, Ui& ui, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Runs at start-up and after each ripple menu command.
    void OnCreated();
    void OnCloseClicked();
    // Opens a tool as its launcher button does (launch sound, modal window).
    void OpenTool(WindowKind kind);
    void ShowTip(WindowKind kind);

    PictureButton* Button(const QString& name) const;

    // Ripple effect (MainWindowRipple.cpp).
    void InitRipple();
    void OnTimerTick();
    void TickRipple();
    void OnMouseMoved(QPoint position);
    void StirRipple(QPoint position);
    void OnLeftPressed(QPoint position);
    void SplashRipple(QPoint position);
    void OnRightPressed(QPoint globalPosition);
    void OnShowRippleSelected();
    void OnHideRippleSelected();
    // The water is stepped only while it moves and the launcher can be seen.
    bool RippleShown() const;
    bool WaterMoving() const { return waterMoving_; }
    // "a": in the program's directory when writable, else the per-user data folder.
    QString RippleMarkerFile() const;
    bool RippleMarkerPresent() const;
    QMenu* RippleMenu() const { return rippleMenu_; }
    QTimer* Timer() const { return timer_; }
    const QImage& Surface() const { return surface_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ClickSound, the half-second wait and the traverse window's check.
    bool ConfirmClose();
    void BuildButtons();
    void BuildRippleMenu();
    // The marker's name and the reason, in a message and in the log.
    void ShowRippleMarkerFailure(const QString& text, const QString& why);
    // A stroke or a restart sets the water moving; the timer runs while the
    // launcher is shown.
    void WakeRipple();
    // Stops or resumes the timer as the launcher is hidden or shown again.
    void FollowVisibility();

    ProgramState& state_;
    Ui& ui_;
    QImage background_;      // the launcher's picture as loaded
    QImage surface_;         // what the launcher shows (picture with ripple)
    QTimer* timer_ = nullptr;    // "时钟1"
    QMenu* rippleMenu_ = nullptr;  // "水波纹"
    std::unique_ptr<RippleLink> ripple_;
    bool closing_ = false;
    bool waterMoving_ = false;
    bool covered_ = false;   // a tool window lies over the launcher
    int quietTicks_ = 0;     // steps in a row that left the picture as it was
};
