#pragma once

#include "model/dxfnamelist.h"
#include "model/sharedname.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class CmCircleEntity;
class CmEntities;
class CmEntity;
class CmPolylineEntity;
class CmSymbolEntity;
class CmTextEntity;
class DxfStream;

// What a DXF file for the connected CAD depends on: the CAD kind (MicroStation V8 takes
// attributes as plain texts, 3-D polylines and "#MASK#" texts) and the name of the text style.
struct DxfWriteSettings
{
    int cadKind = 0;
    QString textStyleName = QStringLiteral("Standard");
};

// The records of a model's members in the ENTITIES section of a DXF file, each followed by the
// member's attribute string as extended data. Handles of the members are the file's (already
// renumbered); attributes, leaders, vertices and sequence ends take new ones. Writing changes
// the model: attribute texts and leaders get new handles, symbols get links to the attribute
// texts that show their values, attribute texts written as plain texts and all leaders get
// "LINK=" strings naming their owner, and strings whose handles were translated are rewritten.
class DxfEntityRecords
{
public:
    // oldHandles: the members' handles before renumbering, in model order; handle items of
    // attribute strings that name one of them are translated to that member's handle in the
    // file.
    DxfEntityRecords(DxfStream& out, const CmEntities& model, const DxfWriteSettings& settings,
                     const QStringList& oldHandles, const DxfNameList& multilineStyles);

    // The records of one top-level member; nested groups and other classes write nothing.
    void WriteMember(CmEntity& member);

    // A polyline or polyarc as MLINE (line style "#0name" or "#1name"), as a 3-D POLYLINE (a
    // straight polyline on MicroStation V8) or as LWPOLYLINE, with its extended data. One
    // without vertices writes nothing.
    void WriteDxfPolyline(CmPolylineEntity& entity);
    // A text as TEXT, MTEXT (masked, not for MicroStation V8) or ATTRIB, without extended data.
    void WriteDxfText(const CmTextEntity& text, bool asAttribute);
    // The entity's attribute string as extended data: text pieces (1000) and handle items
    // (1005). With `translate`, a handle item naming a member's old handle gets that member's
    // handle in the file (the string is then rewritten); strings the writer made of the file's
    // own handles are written untranslated, so a file handle equal to some old handle keeps its
    // meaning. A handle item that names nothing and is no handle at all goes as text.
    void WriteDxfXData(CmEntity& entity, bool translate = true);

    // The entities written as records of their own, in file order: what a merge of the file
    // makes, element by element (attributes written as ATTRIB belong to their INSERT).
    const std::vector<CmEntity*>& elements() const { return m_elements; }

private:
    void writeHead(QLatin1StringView type, const CmEntity& entity, const SharedName* lineStyle,
                   float weight);
    void writeSymbol(CmSymbolEntity& symbol);
    // Whether the symbol's attribute texts go as ATTRIB records of its INSERT.
    bool attributesFollow(const CmSymbolEntity& symbol) const;
    void writeSymbolAttributes(CmSymbolEntity& symbol);
    void writeCircle(CmCircleEntity& circle);
    void writeTextMember(CmTextEntity& text);
    void writeLeader(CmPolylineEntity& leader, const QString& ownerHandle);
    void writePolyline(CmPolylineEntity& entity, bool translate);
    void writeMultiline(CmPolylineEntity& entity, bool translate);
    void write3dPolyline(CmPolylineEntity& entity, bool translate);
    void writeLwPolyline(CmPolylineEntity& entity, bool translate);
    QString lineTypeName(const QString& lineStyle) const;
    QString translatedXData(const QString& xdata) const;
    bool forMicroStation() const;

    DxfStream& m_out;
    const DxfWriteSettings& m_settings;
    const DxfNameList& m_multilineStyles;
    QHash<QString, QString> m_fileHandleOf; // old handle -> the member's handle in the file
    std::vector<CmEntity*> m_elements;
};

// A line style that names a multiline style: "#0" or "#1" (the justification) and the name.
bool IsMultilineLineStyle(const QString& lineStyle);
