#pragma once

#include <QLineEdit>

// A numeric edit: its text is the value shown with a decimal comma; what the user types is read
// tolerant of "." and "," and shown again in the edit's format on Enter and when it is left.
class TValEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(double Value READ valueAsDouble WRITE setValueAsDouble)
    Q_PROPERTY(int Precision READ precision WRITE setPrecision)
public:
    explicit TValEdit(QWidget* parent = nullptr);

    long double value() const;
    void setValue(long double value);
    // Decimals shown; below 0 the value is shown in free format.
    int precision() const { return m_precision; }
    void setPrecision(int precision);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    double valueAsDouble() const { return double(value()); }
    void setValueAsDouble(double value) { setValue(value); }
    void reformat();

    int m_precision = -1;
};
