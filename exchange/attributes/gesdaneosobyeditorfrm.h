#pragma once

#include "exchange/attributes/persondata.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTableWidget;
class QToolButton;

// "GES_DaneOsoby - edycja" (or "CI_ResponsibleParty - edycja"): the data of a person or
// organisation, or the reason why there is none.
class TGES_DaneOsobyEditorFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TGES_DaneOsobyEditorFrm(int baseModelVersion, QWidget* parent = nullptr);

    void Load(const QString& attributeName, const QString& value);
    // The value on OK.
    QString result() const;

    QTableWidget* StringGrid1;
    QCheckBox* CheckBoxNil;
    QComboBox* ComboBoxNil;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;
    QToolButton* ButtonPick;

private:
    PersonData data() const;
    void updateOk();
    void cellChanged(int row, int column);
    // "Pobierz dane z elementu klikniętego na rysunku".
    void ButtonPickClick();

    int m_version;
    PersonLayout m_layout = PersonLayout::Ges2;
    QString m_name;
    QString m_hiddenAddress;
    bool m_loading = false;
};
