#include "common/valedit.h"

#include "common/numbers.h"

#include <QKeyEvent>

TValEdit::TValEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

long double TValEdit::value() const
{
    return StrToFloatTolerant(text());
}

void TValEdit::setValue(long double value)
{
    QString shown =
        m_precision < 0 ? FloatToStrDot(double(value)) : FloatToStrDec(m_precision, value);
    const qsizetype dot = shown.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        shown[dot] = QLatin1Char(',');
    setText(shown);
}

void TValEdit::setPrecision(int precision)
{
    m_precision = precision;
    reformat();
}

void TValEdit::reformat()
{
    setValue(value());
}

void TValEdit::keyPressEvent(QKeyEvent* event)
{
    // The edit's own reformatting comes before what the form does on Enter.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        reformat();
    QLineEdit::keyPressEvent(event);
}

void TValEdit::focusOutEvent(QFocusEvent* event)
{
    reformat();
    QLineEdit::focusOutEvent(event);
}
