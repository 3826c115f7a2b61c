#pragma once

#include "cadhost/drawing/handle.h"

#include "platform/autoobject.h"

#include <memory>

namespace cadhost {

class AcadDocument;
class Block;

// A block definition with its entities: ModelSpace (typeName "ModelSpace") or a Block of
// Blocks. Count and Item give the entities; the Add methods, InsertBlock and
// AttachExternalReference make new ones with the current properties.
class AcadBlock : public platform::AutoCollection
{
public:
    AcadBlock(std::shared_ptr<AcadDocument> document, const QString& name);
    int count() const override;

protected:
    platform::AutoValue itemAt(int index) const override;
    platform::AutoValue itemNamed(const QString& name) const override;

private:
    const Block& block() const;
    std::shared_ptr<AcadDocument> document() const;
    QString blockName() const; // "" for model space, as Drawing::add takes it
    platform::AutoValue added(Handle handle) const;

    std::weak_ptr<AcadDocument> m_document;
    QString m_name;
};

// Blocks: every block definition, model and paper space first (Count, Item, Add).
class AcadBlocks : public platform::AutoCollection
{
public:
    explicit AcadBlocks(std::shared_ptr<AcadDocument> document);
    int count() const override;

protected:
    platform::AutoValue itemAt(int index) const override;
    platform::AutoValue itemNamed(const QString& name) const override;

private:
    std::weak_ptr<AcadDocument> m_document;
};

} // namespace cadhost
