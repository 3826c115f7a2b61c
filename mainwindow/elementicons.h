#pragma once

#include <QIcon>
#include <QSize>

// The pictures of the element list, by the catalogue's image index (ElementIcon); no picture for
// an index without one.
QIcon ElementIconImage(int index);
QSize ElementIconSize();
