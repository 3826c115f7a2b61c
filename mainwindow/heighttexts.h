#pragma once

#include <QObject>

class TTransHfrm;
class TVelmarFrm;
struct HeightTextOptions;
namespace platform {
class AutoValue;
}

// "Translacja, zaokrąglanie, aktualizacja opisów rzędnych": the selected texts that are height
// descriptions are shifted by a constant or take the height of the nearest table point, in the
// decimals they had or fixed ones, and on 3D maps are raised to the new height. One undo takes
// a run back.
class HeightTexts : public QObject
{
    Q_OBJECT
public:
    // Connects the menu item of the main window; a child of it.
    explicit HeightTexts(TVelmarFrm& frm);

    void Translacjazaokrglanierzdnych1Click();
    // The options window, made on first use.
    TTransHfrm& TransHfrm();

private:
    // The texts changed, or -1 when the run could not read the drawing.
    int transformAcadTexts(const HeightTextOptions& options, bool in3D);
    bool transformAcadText(const platform::AutoValue& text, const HeightTextOptions& options, bool in3D);
    int transformUstnTexts(const HeightTextOptions& options, bool in3D);
    int transformUstnTextsByMacros(const HeightTextOptions& options, bool in3D);

    TVelmarFrm& m_frm;
    TTransHfrm* m_transHfrm = nullptr; // a child of the main window
};
