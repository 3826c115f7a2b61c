#pragma once

#include <QString>

class QWidget;

// Saves the window as <name>.png among the test artifacts of the build; the path.
QString savePicture(QWidget& window, const QString& name);
