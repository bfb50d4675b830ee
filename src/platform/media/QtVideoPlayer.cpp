/*
 * Plays demonstration media in a hidden video widget created inside the given window. The media
 * player and audio output are parented to that widget, so destroying the window destroys them too.
 * Failures from the error signal and from an invalid-media status both go through ReportError,
 * which forwards at most one per Play to onError.
 */
#include "platform/media/QtVideoPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>

QtVideoPlayer::QtVideoPlayer(QWidget* window)
    : video_(new QVideoWidget(window)), player_(new QMediaPlayer(video_)), audio_(new QAudioOutput(video_))
{
    video_->setObjectName(QStringLiteral("播放器1"));
    video_->hide();
    player_->setVideoOutput(video_);
    player_->setAudioOutput(audio_);
    // The lambdas capture this, so the destructor must cut them off while the widget may outlive
    // this object.
    QObject::connect(player_, &QMediaPlayer::errorOccurred, video_,
                     [this](QMediaPlayer::Error, const QString& reason) { ReportError(reason); });
    QObject::connect(player_, &QMediaPlayer::mediaStatusChanged, video_, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::InvalidMedia)
            ReportError(player_->errorString());
    });
}

// The widget, and the player with it, belong to the window; only the
// callbacks into this object end here.
QtVideoPlayer::~QtVideoPlayer()
{
    // The QPointer is null once the window has destroyed the widget, and the player and its
    // connections went with it.
    if (video_)
        QObject::disconnect(player_, nullptr, video_, nullptr);
}

void QtVideoPlayer::SetGeometry(int left, int top, int width, int height)
{
    video_->setGeometry(left, top, width, height);
}

void QtVideoPlayer::SetVisible(bool visible)
{
    video_->setVisible(visible);
    if (visible)
        video_->raise();
}

void QtVideoPlayer::Play(const QString& path)
{
    // Reopens the one-report latch so the new source can report its own failure.
    reported_ = false;
    player_->stop();
    player_->setSource(QUrl::fromLocalFile(path));
    player_->setPosition(0);
    player_->play();
}

void QtVideoPlayer::Stop()
{
    player_->stop();
}

void QtVideoPlayer::ReportError(const QString& reason)
{
    // Errors and an invalid-media status often come together: one message.
    if (reported_)
        return;
    reported_ = true;
    if (onError)
        onError(reason);
}
