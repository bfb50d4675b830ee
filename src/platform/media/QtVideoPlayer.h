#pragma once
// The demonstration player on Qt Multimedia: a video widget inside the
// window and a media player with sound output.

#include "platform/Ui.h"

#include <QPointer>
#include <QVideoWidget>

class QAudioOutput;
class QMediaPlayer;

class QtVideoPlayer : public VideoPlayer {
public:
    explicit QtVideoPlayer(QWidget* window);
    ~QtVideoPlayer() override;

    void SetGeometry(int left, int top, int width, int height) override;
    void SetVisible(bool visible) override;
    void Play(const QString& path) override;
    void Stop() override;

    QVideoWidget* Widget() const { return video_; }
    QMediaPlayer* Player() const { return player_; }

private:
    void ReportError(const QString& reason);

    QPointer<QVideoWidget> video_;
    QMediaPlayer* player_;
    QAudioOutput* audio_;
    bool reported_ = false;
};
