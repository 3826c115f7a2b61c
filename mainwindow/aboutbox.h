#pragma once

#include "common/pointerform.h"

class QLabel;
class QPushButton;

// "O programie": the program's name with its full version, what it is for and whose it is.
class TAboutBox : public TPointerform
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* mainWindow);

    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    QLabel* Comments;
    QPushButton* OKButton;
};
