#pragma once
// Placing the controls of the small dialogs by their form positions.

#include <QRect>
#include <QString>

class QDialog;
class QWidget;

// Captions the dialog and gives it its form's place (50, 50) and size.
void PlaceDialog(QDialog& dialog, const QString& caption, int width, int height);
// Names a control and puts it at (left, top) with the given size.
void PlaceControl(QWidget* control, const QString& name, const QRect& geometry);
