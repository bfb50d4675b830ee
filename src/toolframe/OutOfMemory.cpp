#include "toolframe/OutOfMemory.h"

#include "platform/Ui.h"

#include <QString>
#include <cstdio>
#include <new>

bool RunWithinMemory(Ui& ui, const std::function<void()>& command, const std::function<void()>& undo)
{
    try {
        command();
        return true;
    } catch (const std::bad_alloc&) {
    }
    // The failed command's memory is free again by now.
    try {
        if (undo)
            undo();
        ui.PlaySound(Sound::Alert);
        ui.Message(QStringLiteral("内存不足，操作没有完成！"), MessageCode::Error, QStringLiteral("错误"));
    } catch (const std::bad_alloc&) {
        std::fputs("out of memory: a command was not completed\n", stderr);
    }
    return false;
}
