#pragma once

#include <QDialog>

// A tool window of the program (the element-import options and the tool windows to come): the
// main window is its owner, so that it stays above the palette, which is itself on top.
class TPointerform : public QDialog
{
    Q_OBJECT
public:
    explicit TPointerform(QWidget* mainWindow);
};
