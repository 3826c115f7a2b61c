#pragma once

#include "model/transferstate.h" // SymbolScale

#include "model/cadmodel.h"

#include <QString>

#include <memory>

// Reading elements of the drawing open in the CAD into a drawing model: the CAD writes an element
// dump into a temporary file (generated AutoLISP in the AutoCAD family, a generated BASIC macro in
// MicroStation V7 and V8, the program itself over automation for MicroStation CONNECT) and the
// dump is read (lispdump.h, ustndump.h).

// When true, models read from MicroStation V8 get their handles and attribute strings refreshed;
// callers that do not need attributes set it false around their read.
extern bool RefreshAttributesOnRead;

// Modes: 0 every element of the active drawing (with MicroStation and a FileNumber, of that
// reference), 1 the CAD's selection, 3 one element the user clicks after the prompt (X, Y the
// clicked point in survey order: X = CAD y, Y = CAD x; Z its height), 4 the element whose handle
// is given. Mode + 10 reads without refreshing attributes. Null when nothing was read or the CAD
// kind is not supported. The caller owns the model.
std::unique_ptr<CmEntities> ReadElements(int mode, const QString& promptOrHandle, double& X,
                                         double& Y, double& Z, const QString& fileNumber);
// MicroStation V8: every top-level member whose Handle is a file position (a number of 0 or
// more, as the BASIC dump gives it) gets the element's handle and its attribute text. A member
// the CAD cannot answer for stays as it was; other kinds are not touched. Opens the link for the
// call when it is not open.
void RefreshEntityAttributes(CmEntities& model);
// Every element of the active drawing.
std::unique_ptr<CmEntities> ReadDrawing();
// The one entity the user clicks; null when the click read nothing or more than one entity.
std::unique_ptr<CmEntity> PickEntity(const QString& prompt, double& X, double& Y, double& Z);
