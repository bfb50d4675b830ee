#pragma once
// What a compute refused for huge inputs must leave: one message of the
// expected kind after the expected sounds, and every cell as it was.

#include "platform/ScriptedUi.h"
#include "QStringPrinting.h"
#include "SheetSnapshot.h"

#include <gtest/gtest.h>

namespace RefusedRun {
inline const QString TooManyRows = QStringLiteral("桩数过多");
// The values of this result row cannot be written.
inline QString OutOfRangeAt(int row)
{
    return QStringLiteral("第%1行数值太大").arg(row);
}
// Refused before the compute starts, or once it has computed without writing.
inline const QStringList Alert{"AlertSound"};
inline const QStringList ClickAlert{"ClickSound", "AlertSound"};
}  // namespace RefusedRun

inline void ExpectRefused(const ScriptedUi& ui, const QString& messageStart, const QStringList& sounds,
                          const Sheet& now, const SheetSnapshot& before)
{
    EXPECT_EQ(ui.sounds, sounds);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(messageStart)) << ui.messages[0].text.toStdString();
    EXPECT_EQ(ui.messages[0].code, 0);
    EXPECT_TRUE(before.Unchanged(now));
}
