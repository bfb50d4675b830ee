/*
 * Test devices that record each call as text, in their own fields and in an events_ list prefixed
 * by the device, so a test can check the order of printer and player calls. RecordingPrinter also
 * forwards its calls to a DevicePrinter writing pdfPath, when that is set and the printer is
 * available.
 */
#include "platform/RecordingDevices.h"

void RecordingPrinter::Record(const QString& call)
{
    calls << call;
    events_ << QStringLiteral("printer: %1").arg(call);
}

void RecordingPrinter::SetDocumentName(const QString& name)
{
    documentName_ = name;
    Record(QStringLiteral("document %1").arg(name));
}

bool RecordingPrinter::Start()
{
    Record(QStringLiteral("start"));
    // Drops any earlier device first, so an unavailable or failed start leaves nothing for later
    // calls to forward to.
    device_.reset();
    if (!available)
        return false;
    // With no PDF path the job succeeds, but its calls are only recorded.
    if (pdfPath.isEmpty())
        return true;
    device_ = std::make_unique<DevicePrinter>(pdfPath);
    // The name recorded earlier reaches the device before it starts.
    device_->SetDocumentName(documentName_);
    return device_->Start();
}

void RecordingPrinter::DrawPicture(const QByteArray& picture, int left, int top, int width, int height,
                                   int transparentColour)
{
    Record(QStringLiteral("picture %1 %2 %3 %4 %5").arg(left).arg(top).arg(width).arg(height).arg(transparentColour));
    if (device_)
        device_->DrawPicture(picture, left, top, width, height, transparentColour);
}

void RecordingPrinter::DrawText(int left, int top, const QString& text)
{
    Record(QStringLiteral("text %1 %2 %3").arg(left).arg(top).arg(text));
    if (device_)
        device_->DrawText(left, top, text);
}

void RecordingPrinter::End()
{
    Record(QStringLiteral("end"));
    // Counted even when Start failed, since End is recorded regardless.
    ++endedJobs;
    if (device_)
        device_->End();
    // After this, drawing calls are recorded only, until the next Start.
    device_.reset();
}

void RecordingVideoPlayer::SetGeometry(int left, int top, int width, int height)
{
    geometry = QRect(left, top, width, height);
    events_ << QStringLiteral("player: geometry %1 %2 %3 %4").arg(left).arg(top).arg(width).arg(height);
}

void RecordingVideoPlayer::SetVisible(bool show)
{
    visible = show;
    events_ << (show ? QStringLiteral("player: show") : QStringLiteral("player: hide"));
}

void RecordingVideoPlayer::Play(const QString& path)
{
    source = path;
    playing = true;
    ++plays;
    events_ << QStringLiteral("player: play %1").arg(path);
}

void RecordingVideoPlayer::Stop()
{
    playing = false;
    events_ << QStringLiteral("player: stop");
}

// Stands for a playback error: it records no event, only stops and tells onError.
void RecordingVideoPlayer::Fail(const QString& reason)
{
    playing = false;
    if (onError)
        onError(reason);
}
