/*
 * Lays out a drawing window with two rows of text under the view, and formats the cursor position
 * with a decimal comma. The constructor takes the view, labels and input line from the base class
 * and only places and sizes them. The same formatter supplies the starting text, the sample for
 * the minimum width and the override the base class can call.
 */
#include "cadhost/window/turbocadwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace cadhost {

TurboCadWindow::TurboCadWindow(QWidget* parent)
    : PromptWindow(QStringLiteral("Gotowy"), parent)
{
    setObjectName(QStringLiteral("TurboCadWindow"));
    auto* statusRow = new QHBoxLayout;
    statusRow->setContentsMargins(2, 0, 2, 0);
    statusRow->setSpacing(2);
    statusRow->addWidget(promptLabel(), 1);
    statusRow->addWidget(coordinatesLabel());
    auto* editLabel = new QLabel(QStringLiteral("Pole edycji:"), this);
    editLabel->setBuddy(inputLine());
    auto* editRow = new QHBoxLayout;
    editRow->setContentsMargins(4, 0, 2, 2);
    editRow->setSpacing(4);
    editRow->addWidget(editLabel);
    editRow->addWidget(inputLine(), 1);
    editRow->addWidget(messageLabel(), 2);
    keepWidth(promptLabel(), QStringLiteral("Wskaż przeciwległy narożnik prostokąta"));
    keepWidth(messageLabel(), QStringLiteral("Nie wskazano obiektu w tym miejscu"));
    // Reserves room for a long negative pair, so the row keeps still as the numbers grow. Inside
    // the constructor the virtual call resolves to this class's version.
    coordinatesLabel()->setMinimumWidth(coordinatesLabel()->fontMetrics().horizontalAdvance(
        shownCoordinates({-9999999.9999, -9999999.9999, 0})));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(view(), 1);
    layout->addLayout(statusRow);
    layout->addLayout(editRow);
    coordinatesLabel()->setText(shownCoordinates({}));
}

QString TurboCadWindow::shownCoordinates(Point3 world) const
{
    // QString::number writes a point whatever the locale, so 12.5 becomes "12,5000" through the
    // replacement.
    return QStringLiteral("X: %1   Y: %2")
        .arg(QString::number(world.x, 'f', 4).replace(u'.', u','),
             QString::number(world.y, 'f', 4).replace(u'.', u','));
}

} // namespace cadhost
