#pragma once

#include <QString>

// Lets the user pick one element in the CAD (MicroStation, the AutoCAD and IntelliCAD
// families). Handle is the element's handle, empty when nothing was picked; X, Y the clicked
// point in interface coordinates. Leaves the last pick (cadbridge/readback/lastpick.h).
void vkPickElement(const QString& prompt, double& X, double& Y, QString& handle);
