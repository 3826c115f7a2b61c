/*
 * Hands the given window to QDialog as parent, which ties their lifetimes.
 */
#include "mainwindow/pointerform.h"

TPointerform::TPointerform(QWidget* mainWindow)
    : QDialog(mainWindow)
{
}
