#pragma once

#include <QString>

#include <optional>

namespace cadhost::ustn {

struct ActiveSettings;

// The calculator application ("mdl load calculat", then "calculat <statement>"): an assignment
// to a variable of the terminal control block from an expression of numbers, the operators
// + - * / | & and parentheses, and such variables. The block's variables it knows are those
// that stand for active settings of this CAD; any other is an error, as is a statement it
// cannot read.
class Calculator
{
public:
    explicit Calculator(ActiveSettings& settings)
        : m_settings(settings)
    {
    }

    // Nothing when done; otherwise the message the CAD shows.
    std::optional<QString> run(const QString& statement);

private:
    double* variable(const QString& name);

    ActiveSettings& m_settings;
};

} // namespace cadhost::ustn
