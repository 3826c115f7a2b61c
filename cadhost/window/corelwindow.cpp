/*
 * Arranges the view, the coordinates beside the hint and the message line from widgets the base
 * classes supply, and formats positions with decimal commas.
 */
#include "cadhost/window/corelwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace cadhost {

CorelWindow::CorelWindow(QWidget* parent)
    : PromptWindow(QStringLiteral("Kliknij obiekt, aby go zaznaczyć"), parent)
{
    setObjectName(QStringLiteral("CorelWindow"));
    // The base classes still supply an input line, for which this look has no place, so it is
    // hidden and left out of the rows.
    inputLine()->hide();
    auto* statusRow = new QHBoxLayout;
    statusRow->setContentsMargins(2, 0, 2, 0);
    statusRow->setSpacing(2);
    statusRow->addWidget(coordinatesLabel());
    statusRow->addWidget(promptLabel(), 1);
    auto* messageRow = new QHBoxLayout;
    messageRow->setContentsMargins(2, 0, 2, 2);
    messageRow->addWidget(messageLabel(), 1);
    keepWidth(promptLabel(), QStringLiteral("Kliknij obiekt, aby go zaznaczyć"));
    coordinatesLabel()->setMinimumWidth(coordinatesLabel()->fontMetrics().horizontalAdvance(
        shownCoordinates({-9999999.999, -9999999.999, 0})));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(view(), 1);
    layout->addLayout(statusRow);
    layout->addLayout(messageRow);
    coordinatesLabel()->setText(shownCoordinates({}));
}

QString CorelWindow::shownCoordinates(Point3 world) const
{
    // The z value is dropped and three decimals are fixed: 12.5 and -3 give ( 12,500 ; -3,000 ).
    return QStringLiteral("( %1 ; %2 )")
        .arg(QString::number(world.x, 'f', 3).replace(u'.', u','),
             QString::number(world.y, 'f', 3).replace(u'.', u','));
}

} // namespace cadhost
