#pragma once

#include <QString>

// Records the element a placement created: vkPlacedHandle gets its handle and, when
// vkPendingAttributes holds an attribute string, the element gets it as extended data. With
// an empty handle the newest element of the drawing (MicroStation V8 and later, the AutoCAD
// family over automation), else the AutoCAD-family entity of that handle, known to be the
// placed one. vkPlacedHandle stays empty where nothing can be caught; automation errors end it
// quietly.
void vkGetLastElementHandle(const QString& handle);
