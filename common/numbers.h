#pragma once

#include <QString>

#include <string>

// The one number formatter and parser of the program. Numbers written into files, macros and
// key-ins always use "." and never depend on the process locale; user input may use "," or ".".

// Value rounded to a multiple of 10^digit, halves to even; digit outside -20..20 throws
// std::invalid_argument("Invalid argument").
double RoundToDigit(double value, int digit);

// Exactly `decimals` decimals with "." after RoundToDigit(value, -decimals); never "-0.00".
QString RoundFloatToStr(int decimals, double value);
// The same text without the rounding step (the conversion's own rounding).
QString FloatToStrDec(int decimals, long double value);
// The texts of RoundFloatToStr and FloatToStrDec appended to a byte text, for writers of large
// files.
void AppendRoundFloatToStr(std::string& out, int decimals, double value);
void AppendFloatToStrDec(std::string& out, int decimals, long double value);
// Shortest text that reads back as the same double, "." as separator ("1.5", "12", "1e-07").
// Infinity and NaN have no number text that files, macros or key-ins take: they give "0".
QString FloatToStrDot(double value);
// A number as a person reads it, with a decimal comma: exactly `decimals` decimals rounded as
// RoundFloatToStr does ("1234,50"), or the shortest text for decimals < 0 ("0,1"). Read back
// with StrToFloatTolerant.
QString FloatToStrComma(int decimals, double value);
// A number of a drawn description or measure: RoundFloatToStr's text, its "." turned into ","
// unless the person chose the dot as decimal separator.
QString FormatNumber(int decimals, double value, bool decimalSeparatorDot);

// Every "," read as "."; the longest number at the start counts, 0 when there is none.
double StrToFloatDot(const QString& text);
// Lenient reading of what a user typed: "1 234,5 m" is 1234.5, "abc" is 0; never fails.
double StrToFloatTolerant(const QString& text);
int StrToIntTolerant(const QString& text);
// True when the text, "," read as ".", is a number as a whole (blanks around it allowed).
bool IsNumber(const QString& text);
// Strict reading with "." as separator: false for anything that is not a whole number text.
bool TryStrToFloatDot(const QString& text, double* value);

// x - y * trunc(x / y); with `positive` a negative remainder gets y added.
double FloatMod(bool positive, double x, double y);

constexpr int BoolToInt(bool b) { return b ? 1 : 0; }
constexpr bool IntToBool(int i) { return i != 0; }
