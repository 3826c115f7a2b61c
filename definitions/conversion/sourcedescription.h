#pragma once

#include <QString>

#include <optional>

// The source description of an element conversion: "key=value;" pairs naming the elements to
// convert by kind, layer, colour, weight, line style, text height and width, font and symbol
// name, and how far replaced symbols turn. A missing or empty key places no condition.
struct SourceDescription
{
    QString ET; // kind word (canonical case), a MicroStation type number, or a type name
    QString LA; // layer or level name; in MicroStation also a level number
    QString WT; // weight number
    QString CO; // colour number; -1 by layer
    QString LS; // line style name or number; -1 by layer
    QString TH; // text height
    QString TW; // text width (MicroStation)
    QString TP; // width divided by height (the AutoCAD family)
    QString FT; // MicroStation: a font number; the AutoCAD family: a text style name
    QString SN; // cell or block name
    QString RT; // rotation offset of replaced symbols as written, degrees
    double rotation = 0.0; // RT in radians

    // Reads and normalises the pairs: CO "256" becomes "-1", LS "BYLAYER" and "ByLevel" "-1",
    // a kind word in any case its own spelling ("TEXT" is "Text"), RT radians.
    static SourceDescription read(const QString& description);

    // The first key whose value cannot stand where the generated code puts it: the numbers
    // (WT, CO, TH, TW, TP, and FT in MicroStation) must be plain decimal numbers within the
    // range of a double, RT a finite angle, and a kind word that names a type of the CAD must
    // be one word of letters, digits and "_". The generated code writes numbers as they stand,
    // so anything else could become code.
    std::optional<QString> invalidKey(bool microStation) const;
};

// The kind words of the schema, as the dialog writes them.
bool IsKnownKindWord(const QString& kind);
// A plain decimal number ("12", "-1", "2.500000"); an integer when decimals are not allowed.
bool IsPlainNumber(const QString& text, bool decimals);
