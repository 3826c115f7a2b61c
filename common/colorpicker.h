#pragma once

#include "common/colorvalue.h"
#include "common/dialogservice.h"

#include <QFrame>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>

#include <array>

class QButtonGroup;

// The 40 colours of the palette, row by row (5 rows of 8).
extern const std::array<TColor, 40> kStandardColors;

// The 16 custom colours shared by every colour button, kept in the user's registry under
// "SoftWare\<regKey>" (empty: "Ovra") as values "ColorA" … "ColorP" of 6 hexadecimal digits.
// A missing value, or one that is not hexadecimal, reads as white.
CustomColors LoadCustomColors(const QString& regKey);
void SaveCustomColors(const QString& regKey, const CustomColors& colors);

// One square of the palette, painted in its colour.
class TColorSwatch : public QToolButton
{
    Q_OBJECT
public:
    explicit TColorSwatch(TColor color, QWidget* parent = nullptr);
    TColor color() const { return m_color; }
    void setColor(TColor color);

signals:
    void rightClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TColor m_color;
};

// The palette: the automatic-colour button, the standard colours, the custom colours and the
// other colour with the button of the colour dialog.
class TColorPicker : public QFrame
{
    Q_OBJECT
public:
    explicit TColorPicker(QWidget* parent = nullptr);

    TColor DDAutoColor = clBlack;
    bool AutoClicked = false;
    TColor DDSelColor = clBlack; // the colour clicked last

    bool DDIsAuto() const { return m_isAuto; }
    void setDDIsAuto(bool on);
    void setDDFlat(bool flat);
    void setCaptions(const QString& autoCaption, const QString& otherCaption);
    void setCustomColors(const CustomColors& colors);
    CustomColors customColors() const;
    // Presses the swatch of the colour: a standard one, else a custom one, else the other-colour
    // swatch, which takes the colour.
    void selectColor(TColor color);
    // Tells whether the colour dialog is open, so that the palette stays open meanwhile.
    bool colorDialogOpen() const { return m_dialogOpen; }

    QToolButton* autoButton() const { return m_auto; }
    TColorSwatch* standardSwatch(int index) const { return m_standard[size_t(index)]; }
    TColorSwatch* customSwatch(int index) const { return m_custom[size_t(index)]; }
    TColorSwatch* otherSwatch() const { return m_other; }
    QToolButton* otherButton() const { return m_otherButton; }

signals:
    // A colour was clicked (DDSelColor, AutoClicked).
    void colorChosen();

private:
    void layoutSwatches();
    void choose(TColor color, bool automatic);
    // Opens the colour dialog on the swatch; true when the user chose a colour.
    bool editInDialog(TColorSwatch* swatch);

    QToolButton* m_auto;
    std::array<TColorSwatch*, 40> m_standard{};
    QFrame* m_separator;
    std::array<TColorSwatch*, 16> m_custom{};
    TColorSwatch* m_other;
    QToolButton* m_otherButton;
    QButtonGroup* m_group;
    bool m_isAuto = true;
    bool m_dialogOpen = false;
};

class TColorBtn;

// The borderless form that holds the palette while it is open; it frees itself when it closes.
class TColPickDlg : public QWidget
{
    Q_OBJECT
public:
    TColPickDlg(TColorBtn* sender, TColorPicker* picker);

    TColorPicker* picker() const { return m_picker; }
    bool chose() const { return m_chose; }
    TColor SelectedColor = clBlack;

    // Closes the palette; with `choice` the sender takes the colour clicked last.
    void finish(bool choice);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    QPointer<TColorBtn> m_sender;
    TColorPicker* m_picker;
    bool m_chose = false;
    bool m_finished = false;
};

// A colour button: the swatch of the active colour and a drop-down arrow that opens the palette.
class TColorBtn : public QFrame
{
    Q_OBJECT
public:
    enum TGlyphType { gtForeground, gtBackground, gtLines, gtCustom };

    explicit TColorBtn(QWidget* parent = nullptr);

    TColor activeColor() const { return m_activeColor; }
    void setActiveColor(TColor color);
    // The colour pressed in the palette when it opens.
    TColor targetColor() const { return m_targetColor; }
    void setTargetColor(TColor color) { m_targetColor = color; }
    TColor automaticColor() const { return m_automaticColor; }
    void setAutomaticColor(TColor color) { m_automaticColor = color; }
    // The palette shows the automatic-colour button.
    bool isAutomatic() const { return m_isAutomatic; }
    void setIsAutomatic(bool on) { m_isAutomatic = on; }
    bool dropDownFlat() const { return m_dropDownFlat; }
    void setDropDownFlat(bool flat);
    QString autoBtnCaption() const { return m_autoCaption; }
    void setAutoBtnCaption(const QString& caption) { m_autoCaption = caption; }
    QString otherBtnCaption() const { return m_otherCaption; }
    void setOtherBtnCaption(const QString& caption) { m_otherCaption = caption; }
    // The last choice was the automatic button.
    bool autoClicked() const { return m_autoClicked; }

    bool flat() const { return m_flat; }
    void setFlat(bool flat);
    TGlyphType glyphType() const { return m_glyphType; }
    void setGlyphType(TGlyphType type);
    void setGlyph(const QPixmap& glyph);
    QString regKey() const { return m_regKey; }
    void setRegKey(const QString& key) { m_regKey = key.isEmpty() ? QStringLiteral("Ovra") : key; }
    int DDArrowWidth() const { return m_arrowWidth; }
    void setDDArrowWidth(int width);

    QToolButton* Btn1; // the swatch
    QToolButton* Btn2; // the drop-down arrow

    // Opens the palette below the arrow; what the user does there comes back through the palette.
    TColPickDlg* DropDown();
    // The palette closed with a choice.
    void takeChoice(TColor color, bool automatic, const CustomColors& customColors);

signals:
    void OnClick();
    void BeforeDropDown();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateSwatch();
    void layoutButtons();

    TColor m_activeColor = clBlack;
    TColor m_targetColor = clBlack;
    TColor m_automaticColor = clBlack;
    bool m_isAutomatic = true;
    bool m_dropDownFlat = true;
    QString m_autoCaption = QStringLiteral("Automatyczny");
    QString m_otherCaption = QStringLiteral("&Więcej kolorów...");
    bool m_autoClicked = false;
    bool m_flat = false;
    TGlyphType m_glyphType = gtForeground;
    QPixmap m_glyph;
    QString m_regKey = QStringLiteral("Ovra");
    int m_arrowWidth = 12;
};
