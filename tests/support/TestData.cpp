/*
 * Builds a fixture path by joining the build-time test data folder and a name.
 */
#include "support/TestData.h"

QString TestDataPath(const QString& name)
{
    return QStringLiteral(LANHE_TEST_DATA "/") + name;
}
