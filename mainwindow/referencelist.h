#pragma once

#include <QString>
#include <QStringList>

// Where the reference files to attach to a design file come from, as the tab "Pliki odn."
// says: the files the definitions name in their column "plik", all files of the design's
// folder with the CAD's extensions, and the files the user listed.
struct ReferenceFileSources
{
    QString designFile;          // a path of this machine
    QStringList extensions;      // the CAD's two, without "." ("dgn", "rdl")
    bool byDefinitions = false;  // "Podłącz pliki według definicji"
    QStringList definitionFiles; // the non-empty cells of column "plik", from the root row on
    bool allInFolder = false;    // "Podłącz wszystkie pliki z bieżącego folderu"
    bool listed = false;         // "Podłącz pliki wyszczególnione poniżej"
    QStringList listedFiles;     // the lines of the list
};

// The reference files as full paths of this machine, each once (compared in any case), in the
// order found. A definition's name without one of the extensions stands for the existing files
// with either; a name may hold wildcards and a subfolder of the design's folder. A listed file
// without a folder lies in the design's folder. `onlyExisting` drops files that do not exist;
// without `includeDesign` the design file itself is left out.
QStringList ListReferenceFiles(const ReferenceFileSources& sources, bool onlyExisting, bool includeDesign);

// The two extensions of the design files of a CAD kind: "dgn" and "rdl" for MicroStation,
// "dwg" and "dxf" for the AutoCAD and IntelliCAD families; none for other kinds.
QStringList DesignFileExtensions(int cadKind);
