/*
 * Arranges the prompt and input line above the view and the message and coordinates below it,
 * using widgets the base classes supply, and formats the cursor's position.
 */
#include "cadhost/window/designcadwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace cadhost {

DesignCadWindow::DesignCadWindow(QWidget* parent)
    : PromptWindow(QStringLiteral("Gotowy"), parent)
{
    setObjectName(QStringLiteral("DesignCadWindow"));
    auto* promptRow = new QHBoxLayout;
    promptRow->setContentsMargins(2, 2, 2, 0);
    promptRow->setSpacing(4);
    // Spare width is shared two to one between the prompt and the input line.
    promptRow->addWidget(promptLabel(), 2);
    promptRow->addWidget(inputLine(), 1);
    auto* statusRow = new QHBoxLayout;
    statusRow->setContentsMargins(2, 0, 2, 2);
    statusRow->setSpacing(2);
    statusRow->addWidget(messageLabel(), 1);
    statusRow->addWidget(coordinatesLabel());
    keepWidth(promptLabel(), QStringLiteral("Wskaż punkt Określ przeciwległy narożnik:"));
    keepWidth(messageLabel(), QStringLiteral("Polecenie przerwane"));
    // The label is made wide enough for a long negative position, so it does not resize with
    // ordinary cursor moves.
    coordinatesLabel()->setMinimumWidth(coordinatesLabel()->fontMetrics().horizontalAdvance(
        shownCoordinates({-9999999.9999, -9999999.9999, -9999.9999})));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(promptRow);
    layout->addWidget(view(), 1);
    layout->addLayout(statusRow);
    coordinatesLabel()->setText(shownCoordinates({}));
}

QString DesignCadWindow::shownCoordinates(Point3 world) const
{
    // Four decimals are fixed, whatever the drawing's own precision: an x of 1.5 shows as
    // x=1.5000.
    return QStringLiteral("x=%1  y=%2  z=%3")
        .arg(QString::number(world.x, 'f', 4), QString::number(world.y, 'f', 4),
             QString::number(world.z, 'f', 4));
}

} // namespace cadhost
