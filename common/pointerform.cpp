/*
 * Makes the main window the dialog's parent, which deletes it on destruction.
 */
#include "common/pointerform.h"

TPointerform::TPointerform(QWidget* mainWindow)
    : QDialog(mainWindow)
{
}
