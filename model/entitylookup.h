#pragma once

#include <QHash>
#include <QString>

class CmEntity;
class CmEntities;

// The first direct member whose Handle is exactly `handle`; a symbol whose own handle differs
// has its attributes searched before the next member. Nested groups and leaders are not
// searched. Null when nothing matches.
CmEntity* FindEntityByHandle(const CmEntities& model, const QString& handle);

// Text of the entity FindEntityByHandle finds when that is a text; empty otherwise.
QString GetTextByHandle(const CmEntities& model, const QString& handle);

// FindEntityByHandle for many look-ups in one model: the handles are taken once, so each look-up
// costs the same however large the model. It finds what FindEntityByHandle would have found in
// the model as it stood when the index was made; make it again after entities are taken out,
// added or get other handles.
class CmHandleIndex
{
public:
    explicit CmHandleIndex(const CmEntities& model);
    CmEntity* Find(const QString& handle) const;

private:
    void add(const CmEntities& group);

    QHash<QString, CmEntity*> m_entities;
};
