#pragma once

#include "cadhost/window/promptwindow.h"

namespace cadhost {

// The Corel look: the drawing, then the status bar with the cursor's position in brackets
// ("( 105,000 ; 148,500 )") beside the hint of what a click does now, and the last message
// below. The position and the hint follow the person's clicks; nothing is typed.
class CorelWindow : public PromptWindow
{
    Q_OBJECT
public:
    explicit CorelWindow(QWidget* parent = nullptr);

protected:
    QString shownCoordinates(Point3 world) const override;
};

} // namespace cadhost
