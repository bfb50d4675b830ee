#include "support/TestData.h"

QString TestDataPath(const QString& name)
{
    const QByteArray root = qgetenv("LANHE_TEST_DATA");
    return QString::fromLocal8Bit(root) + QLatin1Char('/') + name;
}
