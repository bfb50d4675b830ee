#pragma once
// Stand-ins for the printer object and the demonstration player that record
// every call, for the scripted Ui. The printer can also print each job to a
// PDF file, so tests can read what a page holds.

#include "platform/DevicePrinter.h"

#include <QRect>
#include <QStringList>
#include <memory>

class RecordingPrinter : public PagePrinter {
public:
    explicit RecordingPrinter(QStringList& events) : events_(events) {}

    void SetDocumentName(const QString& name) override;
    bool Start() override;
    void DrawPicture(const QByteArray& picture, int left, int top, int width, int height,
                     int transparentColour) override;
    void DrawText(int left, int top, const QString& text) override;
    void End() override;

    // When set, every job is also printed to this PDF file.
    QString pdfPath;
    // False: there is no printer, and every Start fails.
    bool available = true;
    // "document NAME", "start", "picture L T W H TRANSPARENT", "text L T TEXT", "end".
    QStringList calls;
    int endedJobs = 0;

private:
    void Record(const QString& call);

    QStringList& events_;
    std::unique_ptr<DevicePrinter> device_;
    QString documentName_;
};

class RecordingVideoPlayer : public VideoPlayer {
public:
    explicit RecordingVideoPlayer(QStringList& events) : events_(events) {}

    void SetGeometry(int left, int top, int width, int height) override;
    void SetVisible(bool visible) override;
    void Play(const QString& path) override;
    void Stop() override;
    // Reports a playback failure as the real player would.
    void Fail(const QString& reason);

    bool visible = false;
    bool playing = false;
    QRect geometry;
    QString source;
    int plays = 0;

private:
    QStringList& events_;
};
