#pragma once

#include "cadhost/window/promptwindow.h"

namespace cadhost {

// The DesignCAD look: the prompt line above the drawing (the program's question, "Gotowy"
// while nothing is asked) with the field where a point can be typed, and below the drawing
// the last message and the cursor's x, y and z.
class DesignCadWindow : public PromptWindow
{
    Q_OBJECT
public:
    explicit DesignCadWindow(QWidget* parent = nullptr);

protected:
    QString shownCoordinates(Point3 world) const override;
};

} // namespace cadhost
