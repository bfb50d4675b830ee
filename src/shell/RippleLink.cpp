#include "shell/RippleLink.h"

#include "platform/UserDataFolder.h"

#include "platform/SafeFiles.h"
#include "shell/ripple/RippleBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A descriptor of the folder once it is a directory of ours that nobody else
// may enter (created so, or tightened); -1 otherwise.
int OpenPrivateFolder(const QByteArray& path)
{
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return -1;
    const int folder = open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info;
    if (folder < 0 || fstat(folder, &info) != 0 || info.st_uid != geteuid()
        || ((info.st_mode & 077) != 0 && fchmod(folder, 0700) != 0)) {
        if (folder >= 0)
            close(folder);
        return -1;
    }
    return folder;
}

// A descriptor of the folder's library file when it is ours, private and
// byte for byte the library this program carries; -1 otherwise.
int OpenOwnLibrary(int folder)
{
    // Without blocking: a pipe in the library's place must not hang the start.
    const int file = OpenRegularFileAt(folder, RippleLink::FileName, O_NOFOLLOW).Release();
    if (file < 0)
        return -1;
    struct stat info;
    bool same = fstat(file, &info) == 0 && info.st_uid == geteuid()
        && (info.st_mode & 077) == 0 && std::size_t(info.st_size) == RippleLibraryByteCount;
    if (same) {
        QByteArray bytes(qsizetype(RippleLibraryByteCount), Qt::Uninitialized);
        std::size_t got = 0;
        while (got < RippleLibraryByteCount) {
            const ssize_t n = read(file, bytes.data() + got, RippleLibraryByteCount - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += std::size_t(n);
        }
        same = got == RippleLibraryByteCount && std::memcmp(bytes.constData(), RippleLibraryBytes, got) == 0;
    }
    if (!same) {
        close(file);
        return -1;
    }
    return file;
}

// Replaces the library file whole: a copy that is loaded keeps its own
// file, which a write in place would change under it.
bool WriteLibrary(int folder)
{
    FileReplacement file(folder, RippleLink::FileName, 0600);
    file.Write(reinterpret_cast<const char*>(RippleLibraryBytes), qint64(RippleLibraryByteCount));
    if (file.Commit())
        return true;
    qWarning("ripple library not written: %s", qUtf8Printable(file.Why()));
    return false;
}

// A checked descriptor of the folder's library, written first unless it
// holds this library already; -1 when that cannot be had.
int InstalledLibrary(int folder)
{
    const int own = OpenOwnLibrary(folder);
    if (own >= 0 || !WriteLibrary(folder))
        return own;
    return OpenOwnLibrary(folder);
}

RippleSurface SurfaceOf(QImage& image)
{
    if (image.format() != QImage::Format_RGB32)
        image.convertTo(QImage::Format_RGB32);
    return {reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
            std::int32_t(image.bytesPerLine())};
}

}  // namespace

QString RippleLink::UserDataFolder()
{
    return ::UserDataFolder();
}

QString RippleLink::PrivateFolder()
{
    const QString data = UserDataFolder();
    return data.isEmpty() ? QString() : data + QStringLiteral("/ripple");
}

std::unique_ptr<RippleLink> RippleLink::Install(const QString& folder)
{
    if (folder.isEmpty())
        return nullptr;
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return nullptr;
    const int descriptor = OpenPrivateFolder(QFile::encodeName(path));
    if (descriptor < 0)
        return nullptr;
    const int library = InstalledLibrary(descriptor);
    close(descriptor);
    if (library < 0)
        return nullptr;
    // Loaded through the descriptor that was checked: a path would be looked
    // up again, through folders that others may own and swap meanwhile.
    const QByteArray file = "/proc/self/fd/" + QByteArray::number(library);
    void* handle = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    close(library);
    if (!handle) {
        qWarning("ripple library not loaded: %s", dlerror());
        return nullptr;
    }
    std::unique_ptr<RippleLink> link(new RippleLink(handle));
    return link->Resolve() ? std::move(link) : nullptr;
}

bool RippleLink::Resolve()
{
    init_ = reinterpret_cast<WaterInitFunction>(dlsym(handle_, "WaterInit"));
    timer_ = reinterpret_cast<WaterTimerFunction>(dlsym(handle_, "WaterTimer"));
    mouseAction_ = reinterpret_cast<WaterMouseActionFunction>(dlsym(handle_, "WaterMouseAction"));
    return init_ && timer_ && mouseAction_;
}

RippleLink::~RippleLink()
{
    dlclose(handle_);
}

void RippleLink::Init(const QImage& picture)
{
    if (picture.isNull()) {
        init_(nullptr);
        return;
    }
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    const RipplePicture in{reinterpret_cast<const std::uint32_t*>(pixels.constBits()), pixels.width(),
                           pixels.height(), std::int32_t(pixels.bytesPerLine())};
    init_(&in);
}

void RippleLink::Timer(QImage& surface, QPoint origin)
{
    RippleSurface out = SurfaceOf(surface);
    timer_(&out, origin.x(), origin.y());
}

void RippleLink::MouseAction(QImage& surface, QPoint origin, QPoint mouse, int radius, int height)
{
    RippleSurface out = SurfaceOf(surface);
    mouseAction_(&out, origin.x(), origin.y(), mouse.x(), mouse.y(), radius, height);
}
