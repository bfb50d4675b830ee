#pragma once
// A script that dumps the sheet, clicks a compute and dumps it again: the
// compute was refused with one message and left the sheet as it was.

#include "support/ScriptSession.h"

#include <gtest/gtest.h>

inline void ExpectRefusedWithTheSheetAsItWas(const ScriptResult& r, const char* messageStart)
{
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    ASSERT_EQ(r.Messages().size(), 1);
    EXPECT_TRUE(r.Messages()[0].toObject()["text"].toString().startsWith(QString::fromUtf8(messageStart)));
    const QJsonArray dumps = r.transcript["dumps"].toArray();
    ASSERT_EQ(dumps.size(), 2);
    EXPECT_EQ(dumps[0], dumps[1]);
}
