#pragma once
// A run refused through the script runner: after `setup`, the inputs changed
// by `change`, `command` shows one message that starts with `message` and the
// sheet stays cell for cell as it was.

#include "support/ScriptSession.h"

#include <QJsonArray>
#include <gtest/gtest.h>

inline ::testing::AssertionResult RefusedUnchanged(const QString& setup, const QString& change, const QString& command,
                                                   const QString& message)
{
    const ScriptResult r = RunScript(setup + change + "dump\n" + command + "dump\n");
    if (!r.ok)
        return ::testing::AssertionFailure() << r.transcript["error"].toString().toStdString();
    const QJsonArray shown = r.Messages();
    if (shown.size() != 1 || !shown[0].toObject()["text"].toString().startsWith(message))
        return ::testing::AssertionFailure() << shown.size() << " messages, the first "
                                             << shown[0].toObject()["text"].toString().toStdString();
    const QJsonArray dumps = r.transcript["dumps"].toArray();
    if (dumps.size() != 2 || dumps[0] != dumps[1])
        return ::testing::AssertionFailure() << "the sheet changed";
    return ::testing::AssertionSuccess();
}
