#pragma once
// Points the user's settings folder (the data home's folder named by the
// application) elsewhere for a while, and back when it goes out of scope.

#include <QByteArray>
#include <QCoreApplication>
#include <QStandardPaths>
#include <QString>

class SettingsFolderAt {
public:
    SettingsFolderAt(const QByteArray& dataHome, const QString& application)
        : dataHome_(qgetenv("XDG_DATA_HOME")), hadDataHome_(qEnvironmentVariableIsSet("XDG_DATA_HOME")),
          testMode_(QStandardPaths::isTestModeEnabled()), application_(QCoreApplication::applicationName())
    {
        QStandardPaths::setTestModeEnabled(false);
        qputenv("XDG_DATA_HOME", dataHome);
        QCoreApplication::setApplicationName(application);
    }
    ~SettingsFolderAt()
    {
        if (hadDataHome_)
            qputenv("XDG_DATA_HOME", dataHome_);
        else
            qunsetenv("XDG_DATA_HOME");
        QStandardPaths::setTestModeEnabled(testMode_);
        QCoreApplication::setApplicationName(application_);
    }
    SettingsFolderAt(const SettingsFolderAt&) = delete;
    SettingsFolderAt& operator=(const SettingsFolderAt&) = delete;

private:
    QByteArray dataHome_;
    bool hadDataHome_;
    bool testMode_;
    QString application_;
};
