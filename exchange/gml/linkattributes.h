#pragma once

#include <QString>

class GmlContext;

// References between the objects of one export, in filled attribute texts.

// Every "$texthandle[handle,default]" becomes the text of that text element (its default when
// there is none); a text that reads as a number with a decimal comma is written with ".".
void ExpandTextHandleMacros(GmlContext& context, QString& attrs);
// Every xlink:href="#handle" of an element of the model becomes the element's identifier: in
// model version 1 "#" + its gml:id, later "urn:pzgik:id:" + its namespace and local id. The
// handle is a whole reference: "#12" is not a part of "#123".
void ResolveLocalLinks(GmlContext& context, QString& attrs);
// The values of the link attributes at the top of attrs: each "|"-separated handle of an element
// of the model becomes that element's identifier (generated from its handle for elements not yet
// identified, with the base of the referring rule); a handle of an element outside the model is
// dropped; other text is kept. Only the value of the link item itself changes.
void ResolveLinkAttributes(GmlContext& context, const QString& base, QString& attrs);
