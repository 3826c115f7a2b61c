#pragma once

#include <QWidget>

class QLabel;

// The small borderless notice shown during long work that needs no answer. At most one exists.
class TSmallMessageFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TSmallMessageFrm(QWidget* parent = nullptr);

    QLabel* Panel1;
};

// Replaces the notice shown, if any, by one with the text, painted before the call returns so
// that it is visible while the caller works without processing events.
void ShowSmallMessage(const QString& text);
// Closes the notice, if any.
void HideSmallMessage();
