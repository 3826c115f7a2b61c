#pragma once

#include <QObject>
#include <QString>

class TVelmarFrm;

// "Narzędzia" / "Obliczenia": "Wcięcie liniowe" and "Domiary prostokątne" construct points in
// the drawing from field measures and mark each with its number as a work text on the layer of
// point numbers. Both propose the successor of the number marked last.
class SurveyCalculations : public QObject
{
    Q_OBJECT
public:
    // Connects the menu items of the main window; a child of it.
    explicit SurveyCalculations(TVelmarFrm& frm);

    void Wcicieliniowe1Click();
    void Domiaryprostoktne1Click();

    const QString& LastPointNumber() const { return m_lastPointNumber; }

private:
    // Writes the number at the point (survey X, Y) with the work texts' symbology; false, the
    // person told which number and why, when the CAD's route cannot carry it (nothing is sent
    // then) or the CAD made no text.
    bool markPoint(const QString& number, double x, double y);
    void tellNotMarked(const QString& number, const QString& reason);

    TVelmarFrm& m_frm;
    QString m_lastPointNumber;
};
