#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

// The standard input query with several fields: one prompt above each edit, OK and "Anuluj".
class TInputFieldsFrm : public QDialog
{
    Q_OBJECT
public:
    TInputFieldsFrm(const QString& caption, const QStringList& prompts, const QStringList& values,
                    QWidget* parent = nullptr);

    QStringList values() const;

    QList<QLabel*> Labels;
    QList<QLineEdit*> Edits;
    QPushButton* BitBtn1; // OK
    QPushButton* BitBtn2; // Anuluj
};
