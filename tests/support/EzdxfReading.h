#pragma once
// ezdxf (Debian python3-ezdxf), an independent DXF reader, on written
// drawings: its audit, the texts as a CAD program shows them, the box of all
// other entities, the header's extents and the active view.

#include <QJsonObject>
#include <QStringList>

// Why ezdxf cannot run here, or empty.
QString EzdxfMissing();

// One reading by path (see tests/support/ezdxf-read.py), all files in one
// run of the reader; empty when it failed.
QJsonObject ReadWithEzdxf(const QStringList& paths);
