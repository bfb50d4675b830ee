#pragma once
// Runs the real program from a plain script, one action a line, with scripted
// answers, and collects a JSON transcript of what the program showed.

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <memory>

struct ScriptOptions {
    QString outputFolder;      // where the drawing and spreadsheet programs write
    QString programDirectory;  // the program's directory (assets, marker file)
    int screenWidth = 1024;
    int screenHeight = 768;
};

class ScriptRunner {
public:
    explicit ScriptRunner(const ScriptOptions& options);
    ~ScriptRunner();

    // Runs every line; stops at the first error (see Transcript()["error"]).
    bool Run(const QString& script);
    QJsonObject Transcript() const;
    // For a transcript too large for the memory left: drops its dumps and
    // pictures and says why.
    void DropDumps();

    struct Session;

private:
    std::unique_ptr<Session> session_;
};
