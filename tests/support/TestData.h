#pragma once
#include <QString>
#include <QTemporaryDir>

// Folder of committed test fixtures (tests/data).
QString TestDataPath(const QString& name);
