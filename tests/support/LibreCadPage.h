#pragma once
// A real CAD reader for the drawings: LibreCAD renders a DXF file to PDF and
// poppler's pdftoppm turns the page into pixels.

#include <QString>

// Why the rendering cannot run here (a tool is not installed), or empty.
QString LibreCadMissing();

// The dark pixels of LibreCAD's page of the drawing, or -1 when it could not
// be rendered. The page and its picture go into pageFolder.
int LibreCadInk(const QString& dxf, const QString& pageFolder);
