#pragma once

#include "exchange/shared/gmloptions.h"
#include "exchange/shared/gmlrule.h"

#include <QString>

#include <functional>
#include <vector>

class CmEntities;
class CmEntity;
class CoordinateSystemTable;
struct GmlNode;

// What ReadGmlFile is asked to read.
struct GmlReadRequest
{
    QString fileName;
    // The import rules in their order; none leaves every feature unrecognised.
    const std::vector<GmlRule>* rules = nullptr;
    // The order of the axes is taken from the file and stays so; the text rotation is the
    // file's for the read and restored after it.
    GmlOptions* options = nullptr;
    CoordinateSystemTable* systems = nullptr; // the program's table unless given
    // The question of the axis order when the file does not tell it: true for the northing
    // first.
    std::function<bool()> askGeodetic;
    // Told now and then what is read and how far (percent); false stops the read, keeping what
    // was read.
    std::function<bool(const QString& text, double percent)> progress;
    // Shown what the read takes from the file, as it takes it: the root element (a collection
    // without its members, any other root whole) and then each member with its feature (the
    // tag of featureMembers, then each feature in it). What a
    // caller checks of a file from outside it checks here, and so sees what is drawn.
    std::function<void(const GmlNode&)> inspect;
    // The most elements and attributes one member may hold: far more than a feature of the
    // national schemas has, even one with an element per vertex. A member of more ends the read
    // with a message, so that one member cannot take the memory a whole file would.
    qsizetype memberItemLimit = 1'000'000;
};

// A part drawn beside its feature's entity: the ring of a hole, or a further member of a
// multi-geometry. It carries the feature's style but not its attributes.
struct GmlFeaturePart
{
    CmEntity* part = nullptr;
    const CmEntity* feature = nullptr;
};

struct GmlReadResult
{
    bool complete = false; // the whole file was read, the collection and nothing after it
    bool stopped = false;  // the progress asked to stop
    QString error;         // why the file could not be read to its end, empty otherwise
    int features = 0;      // features added to the model
    int recognised = 0;    // of them, taken by a rule
    int labels = 0;        // texts of presentation objects
    int skipped = 0;       // features without a readable geometry, or ended ones
    // In model order; they point into the model and hold while it keeps its entities.
    std::vector<GmlFeaturePart> parts;
};

// Reads a GML feature collection into the model (ReadGmlFile), one feature member at a time:
// each feature becomes an entity whose attribute string holds the feature's elements, the rule
// that takes it gives its layer, colour, style and symbol, and the labels of presentation
// objects become texts. The entities read before an error stay in the model.
GmlReadResult ReadGmlFile(const GmlReadRequest& request, CmEntities& model);
