#pragma once

#include "cadhost/window/promptwindow.h"

namespace cadhost {

// The TurboCAD look: the drawing, then the status bar with the prompt ("Gotowy" while nothing
// is asked) and the cursor's coordinates, and below it the edit field where a point can be
// typed as "x,y" beside the last message.
class TurboCadWindow : public PromptWindow
{
    Q_OBJECT
public:
    explicit TurboCadWindow(QWidget* parent = nullptr);

protected:
    QString shownCoordinates(Point3 world) const override;
};

} // namespace cadhost
