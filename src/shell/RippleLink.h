#pragma once
// The ripple library as the launcher uses it: the program's own copy of the
// library written into a private folder, checked, and loaded through the
// descriptor it was checked by, so no other file can stand in for it.

#include "shell/ripple/RippleApi.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <memory>

class RippleLink {
public:
    static constexpr const char* FileName = "WaterDll.dll";

    // The user's settings folder (platform/UserDataFolder.h).
    static QString UserDataFolder();
    // The per-user folder the launcher installs the library into.
    static QString PrivateFolder();
    // Writes the library into `folder` (created owner-only) and loads it;
    // null when it cannot be written or loaded.
    static std::unique_ptr<RippleLink> Install(const QString& folder);
    ~RippleLink();
    RippleLink(const RippleLink&) = delete;
    RippleLink& operator=(const RippleLink&) = delete;

    // A null picture leaves the library with nothing to draw.
    void Init(const QImage& picture);
    void Timer(QImage& surface, QPoint origin);
    void MouseAction(QImage& surface, QPoint origin, QPoint mouse, int radius, int height);

private:
    explicit RippleLink(void* handle) : handle_(handle) {}
    bool Resolve();

    void* handle_;
    WaterInitFunction init_ = nullptr;
    WaterTimerFunction timer_ = nullptr;
    WaterMouseActionFunction mouseAction_ = nullptr;
};
