/*
 * Edits a "|" separated list as plain text with one value a line. Load and result() only pass the
 * memo's text through the two static conversions, which keep no state and hold the whole rule of
 * the format.
 */
#include "exchange/attributes/multivalueeditorfrm.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TMultiValueEditorFrm::TMultiValueEditorFrm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MultiValueEditorFrm"));
    setWindowTitle(QStringLiteral("Lista wartości - edycja"));
    auto* layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ButtonOK = new QPushButton(QStringLiteral("OK"));
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancel = new QPushButton(QStringLiteral("Anuluj"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttons);
    resize(320, 260);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TMultiValueEditorFrm::Load(const QString& attributeName, const QString& value)
{
    setWindowTitle(QStringLiteral("Lista wartości - edycja: ") + attributeName);
    Memo1->setPlainText(LinesFromValue(value));
}

QString TMultiValueEditorFrm::result() const
{
    return ValueFromLines(Memo1->toPlainText());
}

QString TMultiValueEditorFrm::LinesFromValue(const QString& value)
{
    QString lines = value;
    // The closing "|" becomes a line break too, so "a|b|" shows an empty third line, which
    // ValueFromLines drops again.
    lines.replace(u'|', u'\n');
    return lines;
}

QString TMultiValueEditorFrm::ValueFromLines(const QString& lines)
{
    QString text = lines;
    text.remove(u'\r');
    QStringList values = text.split(u'\n');
    // Only one empty line is dropped, and only at the end: "a\n\nb\n" gives "a||b|", keeping the
    // empty value in the middle. An empty memo splits into one empty string, which goes too, so
    // the result is empty and not "|".
    if (!values.isEmpty() && values.last().isEmpty())
        values.removeLast();
    QString result;
    for (const QString& v : values)
        result += v + u'|';
    return result;
}
