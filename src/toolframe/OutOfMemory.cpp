#include "toolframe/OutOfMemory.h"

#include "platform/Ui.h"

#include <QString>
#include <cstdio>
#include <memory>
#include <new>

namespace {

// Room held while a command runs and given back when it runs short, so that
// putting the grid back and the message box have memory to work in.
constexpr std::size_t ReserveBytes = 8 * 1024 * 1024;

std::unique_ptr<char[]>& Reserve()
{
    static std::unique_ptr<char[]> reserve;
    return reserve;
}

void HoldReserve()
{
    if (!Reserve())
        Reserve().reset(new (std::nothrow) char[ReserveBytes]);
}

}  // namespace

bool RunWithinMemory(Ui& ui, const std::function<void()>& command, const std::function<void()>& undo)
{
    HoldReserve();
    try {
        command();
        return true;
    } catch (const std::bad_alloc&) {
    }
    // The failed command's memory is free again by now, and the reserve too.
    Reserve().reset();
    try {
        if (undo)
            undo();
    } catch (const std::bad_alloc&) {
        std::fputs("out of memory: the grid could not be put back\n", stderr);
    }
    try {
        ui.PlaySound(Sound::Alert);
        ui.Message(QStringLiteral("内存不足，操作没有完成！"), MessageCode::Error, QStringLiteral("错误"));
    } catch (const std::bad_alloc&) {
        std::fputs("out of memory: a command was not completed\n", stderr);
    }
    HoldReserve();
    return false;
}
