#include "toolframe/SmallDialogs.h"

#include <QDialog>

void PlaceDialog(QDialog& dialog, const QString& caption, int width, int height)
{
    dialog.setWindowTitle(caption);
    dialog.setModal(true);
    // The form's sizes include the frame, which the platform draws.
    dialog.setGeometry(50, 50, width, height);
}

void PlaceControl(QWidget* control, const QString& name, const QRect& geometry)
{
    control->setObjectName(name);
    control->setGeometry(geometry);
}
