#pragma once

#include <QString>

// What the activation of the target definition made active, as the generated code of a
// conversion applies it.
struct ConversionTarget
{
    QString layerName;  // the layer the activation made active (DefinitionLayerName)
    QString symbolName; // ActiveSymbolName; empty when the target places no symbol
    QString lineStyle;  // ActiveLineStyle
    int color = -1;     // ActiveColor, -1 by layer
    int weight = -1;    // ActiveWeight in MicroStation terms, -1 by layer
    double textHeight = 0.0;
    double symbolScale = 1.0; // the scale a symbol is inserted at
};

// How one conversion ended.
struct ConversionResult
{
    enum class Outcome {
        Converted,      // the CAD did what was asked (also when nothing matched)
        TargetNotFound, // the target path names no definition
        Refused,        // a value of the description cannot stand in the generated code
        Failed,         // the CAD refused or did not run what was sent
    };
    Outcome outcome = Outcome::Converted;
    QString detail; // the refused key, or what failed

    static ConversionResult refused(const QString& key) { return {Outcome::Refused, key}; }
    static ConversionResult failed(const QString& what) { return {Outcome::Failed, what}; }
    bool converted() const { return outcome == Outcome::Converted; }

    // Why nothing was converted, for the person (Polish); empty when it was.
    QString problem() const
    {
        switch (outcome) {
        case Outcome::Converted: return {};
        case Outcome::TargetNotFound: return QStringLiteral("nie znalazłem definicji %1").arg(detail);
        case Outcome::Refused: return QStringLiteral("nieprawidłowa wartość %1").arg(detail);
        case Outcome::Failed: return QStringLiteral("program CAD nie wykonał: %1").arg(detail);
        }
        return {};
    }
};
