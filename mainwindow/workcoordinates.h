#pragma once

#include <QString>

class TVelmarFrm;

// Work coordinates: the numbers and heights of the ticked tables' points as plain texts on two
// work layers ("Warstwa numerów:", "Warstwa rzędnych:"), and the toolbar "Współrzędne robocze"
// that enlarges, reduces, shows and hides them.
class WorkCoordinates
{
public:
    explicit WorkCoordinates(TVelmarFrm& frm);

    // "Robocze...": a long batch run, ended between points by the abort window's "Przerwij".
    void DrawWorkCoordinates();
    // "Powiększ napisy" (1.5) and "Pomniejsz napisy" (2/3): the texts of both work layers
    // scaled about their origins.
    void ScaleWorkCoordinateTexts(double factor);
    // "Włącz / wyłącz wyświetlanie współrzędnych roboczych".
    void ToggleWorkCoordinateDisplay();
    // MicroStation V8 and later: offers to show construction elements in the last active view
    // when it hides them (the work texts are construction elements there).
    void EnsureConstructionsVisible();

private:
    void drawTexts(bool heights, const class BatchAbort& batch);
    void scaleAcadTexts(const QString& layer, const QString& factor);
    void scaleUstnTexts(const QString& numberLayer, const QString& heightLayer, const QString& factor);

    TVelmarFrm& m_frm;
    // MicroStation V7 cannot toggle a level: the layers are shown and hidden by turns, shown at
    // the first press of a run.
    bool m_workCoordsHidden = true;
};
