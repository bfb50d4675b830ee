#pragma once
// What the two stand-in programs share about the files they show their
// documents in: a new file named only once it is whole, so that no other
// running copy takes its name and no placeholder is ever seen, a digest that tells our own last write from a user's save, opening on
// the desktop, and telling the user when any of it fails.

#include "drivers/standins/Standins.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class FileReplacement;
class Progress;

// The progress of a long piece of the stand-in's own work of total steps
// (0: not known beforehand), shown as the program shows it, over the
// stand-ins' window; none when no Ui is set.
std::unique_ptr<Progress> StartStandinProgress(const QString& text, int total = 0);

// Notes a file in the list of written files (once, at its first writing).
void NoteWrittenStandinFile(const QString& path);

// The alert sound, then the text under the caption.
void ShowStandinFailure(const QString& text, const QString& caption = QStringLiteral("错误"));

// Creates the folder and gives a new file of `write`'s making the first free
// name of the pattern there ("Drawing%1.dxf" gives Drawing1.dxf,
// Drawing2.dxf …). The file has no name until it is complete, and a name
// another copy of the program (or anything else) has taken is never written
// over. Empty, with `why` set, when the folder or the file cannot be made
// or `write` failed (a write to the file, or for a reason it gave in `why`,
// which is then named with the folder); nothing is left in the folder then.
using NewFileWriter = std::function<bool(FileReplacement& file, QString* why)>;
QString SaveNewFile(const QString& folder, const QString& pattern, const NewFileWriter& write, QString* why);

// A digest of the file's bytes; empty when there is no file to read.
QByteArray FileDigest(const QString& path);
QByteArray BytesDigest(const QByteArray& bytes);

// Opens the file with the desktop's application for its type. When there is
// none (or none can be started) the user is told the file's name and folder;
// `document` names what the file holds ("图形", "工作簿").
void OpenOnDesktop(const QString& path, const QString& document);
