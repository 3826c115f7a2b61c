/*
 * Keeps no number of its own: the text is the value, parsed on each read and written back in the
 * current format. Digits the format cuts off are therefore lost to later reads.
 */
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
    setText(FloatToStrComma(m_precision, double(value)));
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
    // Done before the base class emits editingFinished, so its slots see the formatted text.
    reformat();
    QLineEdit::focusOutEvent(event);
}
