#pragma once

#include <QString>

#include <optional>

// The expressions of a frame template that place a reference file: decimal numbers written
// with a point (the corner values are put in as numbers before), the four arithmetic
// operators, unary signs and parentheses. Nothing else is evaluated.

struct FrameExpressionError
{
    int position = 0; // 1-based character of the expression where reading stopped
    QString reason;   // in Polish, for the message
};

struct FrameExpressionValue
{
    std::optional<double> value; // a finite number, or nothing with the error
    FrameExpressionError error;
};

// Parentheses and signs nest at most this deep; deeper text is refused, not evaluated.
inline constexpr int FrameExpressionDepthLimit = 100;

FrameExpressionValue EvaluateFrameExpression(const QString& text);

// The message of an expression refused in a row of the template's reference table.
QString FrameExpressionMessage(int row, const QString& text, const FrameExpressionError& error);
