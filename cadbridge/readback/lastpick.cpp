/*
 * Holds the shared record of the last pick and clears its five values together, so that none is
 * left from an earlier element.
 */
#include "cadbridge/readback/lastpick.h"

QString vkLastPickHandle;
QString vkLastPickModel;
PickPoint vkLastPickPoint;
qint64 vkLastPickFilePos = 0;
int vkLastPickColor = 0;

void vkResetLastPick()
{
    vkLastPickHandle.clear();
    vkLastPickModel.clear();
    vkLastPickPoint = PickPoint();
    vkLastPickFilePos = 0;
    vkLastPickColor = 0;
}
