#include "model/entitylookup.h"

#include "model/cadmodel.h"

CmEntity* FindEntityByHandle(const CmEntities& model, const QString& handle)
{
    for (const auto& member : model.EntList()) {
        if (member->Handle == handle)
            return member.get();
        if (const auto* symbol = ExactlyAs<CmSymbolEntity>(member.get()))
            if (CmEntity* attribute = FindEntityByHandle(symbol->Attributes, handle))
                return attribute;
    }
    return nullptr;
}

QString GetTextByHandle(const CmEntities& model, const QString& handle)
{
    const auto* text = ExactlyAs<CmTextEntity>(FindEntityByHandle(model, handle));
    return text ? text->Text : QString();
}

CmHandleIndex::CmHandleIndex(const CmEntities& model)
{
    m_entities.reserve(model.Count());
    add(model);
}

// In the search order of FindEntityByHandle, keeping the first entity of each handle.
void CmHandleIndex::add(const CmEntities& group)
{
    for (const auto& member : group.EntList()) {
        if (!m_entities.contains(member->Handle))
            m_entities.insert(member->Handle, member.get());
        if (const auto* symbol = ExactlyAs<CmSymbolEntity>(member.get()))
            add(symbol->Attributes);
    }
}

CmEntity* CmHandleIndex::Find(const QString& handle) const
{
    return m_entities.value(handle, nullptr);
}
