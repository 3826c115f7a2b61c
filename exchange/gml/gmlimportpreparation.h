#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class CmEntities;
class CmEntity;

// What a model read from GML needs of the drawing before it is drawn: the blocks its symbols
// name, the multi-line styles of its lines and, with colour by layer, its layers with the
// colour each was first met with.
struct GmlImportNeeds
{
    QStringList blockNames;
    QStringList mlineStyles; // repeats kept
    QStringList layers;
    std::vector<int> layerColors; // beside layers
    int shortenedAttributes = 0;
};

// The longest attribute string an element takes.
inline constexpr qsizetype GmlLongestAttributeString = 12000;

// An attribute string the CAD cannot hold loses its technical report first; when still too
// long it keeps what makes the element what it is, its code and identifiers. True when cut.
bool ShortenGmlAttributes(QString& attrs);

// Walks the model's members in order; with colourByLayer every entity and symbol attribute
// is given the colour by layer (-1).
GmlImportNeeds PrepareImportedModel(CmEntities& model, bool colourByLayer);

// The colour a layer is made with: its first entity's, white for none.
int ImportedLayerColor(int entityColor);

// The polylines (of exactly that class) drawn with a multi-line style, moved from the model to
// `lines` from the model's last member to its first: they stand there in the reverse order.
void TakeMultiLines(CmEntities& model, const QStringList& styles, CmEntities& lines);
// Moves them back to the model's front, in the order they stand in `lines`.
void PutBackMultiLines(CmEntities& model, CmEntities& lines);
