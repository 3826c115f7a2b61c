#pragma once

#include "tools/frames/framereference.h"

#include <QString>
#include <QStringList>

// A reference file of the frame template brought onto a sheet in the CAD: attached, moved from
// the sheet's corner, scaled about its new place, clipped to the map area and merged into the
// drawing, each step only where its row asks for it.

struct FrameReferenceJob
{
    QString file;        // the reference's full path
    QString fromX, fromY; // the sheet's corner, three decimals
    FrameReferencePlacement placement;
    bool clip = false;
    bool merge = false;
};

struct FrameReferenceOutcome
{
    bool attached = false;
    QString problem; // in Polish, why a step was not done
};

// Through the bridge on the connected CAD's own routes: the AutoCAD family by automation or
// AutoLISP and its command line, MicroStation by a BASIC macro of key-ins, and CONNECT, which
// runs no BASIC, by the same key-ins and points through its input queue.
FrameReferenceOutcome PlaceFrameReferenceInCad(const FrameReferenceJob& job);

// The MicroStation macro of one reference: attached, then moved, scaled, clipped and merged
// as the job asks. Empty with `problem` set when a name or path cannot be put into a key-in.
QStringList UstnFrameReferenceMacro(const FrameReferenceJob& job, bool v8, QString* problem);
