#pragma once

#include <QString>

class TVelmarFrm;

// The symbology of the work texts, the point numbers and heights of the group "Współrzędne
// robocze": while it lives, the font of "Ustaw font:" (when ticked and named), the text size
// "Wysokość tekstu (mm):" (when above 0), weight 0, line style "0", angle 0 and, on
// MicroStation, the construction class. At its end the primary class and the font before come
// back. With `batch` the bridge draws in batch mode in between.
class WorkTextStyle
{
public:
    WorkTextStyle(TVelmarFrm& frm, bool batch);
    ~WorkTextStyle();
    WorkTextStyle(const WorkTextStyle&) = delete;
    WorkTextStyle& operator=(const WorkTextStyle&) = delete;

    // The justification, layer and colour of the point numbers (left on the baseline) or of
    // the heights (left at the top).
    void UseNumberLayer();
    void UseHeightLayer();

private:
    TVelmarFrm& m_frm;
    bool m_batch;
    QString m_oldFont; // the font to set back; empty when it was not changed
};
