#pragma once

#include <QString>

// Identifiers of GML objects: the guid-like local identifier made from a text, and the object
// identifiers read from an attribute string.

// The last 32 characters of text right-aligned into 32 places, the missing ones on the left
// "X", split 8-4-4-4-12 by "-": "ABC" gives "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXABC".
QString HandleToGuid(const QString& text);

// The value of an attribute by its name, or when absent by the name's counterpart in the
// dictionary "MAIN" (the name without a namespace prefix); found at any depth. Empty when
// neither is there.
QString AttributeOrMain(const QString& attrs, const QString& name);

// przestrzenNazw + "_" + lokalnyId + "_" + wersjaId of the items bt:przestrzenNazw,
// bt:lokalnyId and bt:wersjaId, every ":" of the version as "-" (and in model version 1 every
// blank as "_"); empty without lokalnyId or przestrzenNazw.
QString GmlIdFromAttributes(const QString& attrs, int btVersion);
// przestrzenNazw + ":" + lokalnyId + ":" + wersjaId (the version kept as it is, but for the
// blanks of model version 1); empty without lokalnyId or przestrzenNazw.
QString IdentifierFromAttributes(const QString& attrs, int btVersion);
// Both of them, the items read once.
struct GmlIdentity
{
    QString gmlId;
    QString identifier;
};
GmlIdentity IdentityFromAttributes(const QString& attrs, int btVersion);
// An identifier's URN from a gml:id made by GmlIdFromAttributes: the first "_" read as ":",
// and when a second "_" stands after the tenth character, "urn:pzgik:id:" + the text before
// it; any other id comes back unchanged.
QString UrnFromGmlId(const QString& gmlId);
