#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
struct ProgramState;

// The configuration chooser "Wybór konfiguracji": lists the configurations of the
// configurations folder, returns the one to load, and creates, copies, deletes and describes
// them. Names typed for new configurations stay inside the configurations folder, and an
// existing configuration is replaced only when the user agrees.
class TCfgF : public QDialog
{
    Q_OBJECT
public:
    // `loadedName` is the active configuration's file name (empty when none is loaded).
    TCfgF(ProgramState& program, const QString& loadedName, QWidget* parent = nullptr);

    // The chosen file name with ".cfg"; empty when cancelled.
    QString result() const { return m_result; }
    // The information document of the selected configuration; empty when it has none.
    QString infoDocument() const { return m_infoDocument; }
    // The name of the default configuration ("STARTUP" / "config").
    QString defaultName() const { return m_defaultName; }

    void RefreshList();
    // Selects the row of a configuration name (without ".cfg"); false when there is none.
    bool selectConfiguration(const QString& name);

    // The commands of the buttons and of the list's menu.
    void Button1Click();  // "Wczytaj"
    void Button2Click();  // "Anuluj"
    void Button3Click();  // "Ustaw jako domyślną"
    void BtnCfgInfoClick();
    void Nowa1Click();
    void Kopiuj1Click();
    void Usu1Click();
    void Zmienazw1Click();
    void Zaawansowane1Click();

    QTreeWidget* LV1;
    QLabel* LabelDefault;
    QLabel* LabelLoaded;
    QCheckBox* CheckBox1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* BtnCfgInfo;
    QMenu* PopupMenu1;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QString selectedName() const;
    void LV1Click();
    // Asks for a name for a new configuration and puts `source` there; false when nothing was
    // written (cancelled, refused or failed; the reason was shown).
    bool createFrom(const QString& source, const QString& caption, const QString& failure);
    void fillLabels();

    ProgramState& m_program;
    QString m_loadedName;
    QString m_defaultName;
    QString m_result;
    QString m_infoDocument;
};

// Shows the chooser modally and returns its result; empty when cancelled or when the chosen
// file no longer exists.
QString ChooseConfiguration(ProgramState& program, const QString& loadedName, QWidget* parent);

// A name typed for a new configuration is a plain file name: no folder separators, no "..",
// no drive and no control characters.
bool IsSafeConfigurationName(const QString& name);
