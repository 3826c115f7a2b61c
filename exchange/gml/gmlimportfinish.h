#pragma once

#include <QString>
#include <QStringList>

class CmEntities;
class ExchangeHost;

// What the model writers cannot draw by themselves, done on the drawn model (every entity's
// handle names its new element): slope hachures, the objects of definitions that draw through
// a special user command, and the line-style scale of supply lines from their diameter.
struct ImportFinishing
{
    QStringList specialCommandCodes;
    QStringList specialCommandKeys; // selection keys beside the codes
    QString upperSlopeStyle;        // "LA=..;CO=..;LW=.."
    QString lowerSlopeStyle;
    int btVersion = 2;
    bool geodeticOrder = false; // how the file's coordinate texts are read
};

struct ImportFinishResult
{
    int hachures = 0;
    int specialObjects = 0;
    int scaledLines = 0;
};

// FinishImportedObjects, in one batch of the CAD.
ImportFinishResult FinishImportedObjects(ExchangeHost& frm, const CmEntities& model,
                                         const ImportFinishing& finishing);
