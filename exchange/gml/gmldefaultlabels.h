#pragma once

#include <QString>

// The texts of labels that a GML file leaves empty, made from the feature's attributes as the
// map shows them.

// By the feature type: conduits and casings, parcels, roadways, paths and squares, buildings
// and building blocks; empty for any other (DefaultLabelText).
QString DefaultLabelText(const QString& attrs, const QString& elementName, int btVersion);
// The description of a conduit or casing: count, course, network letter and type, source,
// diameter or dimensions, use; "proj." or "bud." with the letter for planned and built ones.
// An empty element name counts as a conduit; networkLetter is the letter to start from.
QString GesConduitLabel(const QString& attrs, const QString& elementName, const QString& networkLetter,
                        int btVersion);
// The parcel number of a parcel identifier: the text after its last ".".
QString ParcelNumberFromId(const QString& id);
