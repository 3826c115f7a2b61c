/*
 * Reads and writes the handles of a model through one shared walk, so that both directions agree
 * on the order. The walk passes each handle to a visitor by reference, and a visitor that returns
 * false ends it at once.
 */
#include "model/entityhandles.h"

#include "model/cadmodel.h"

namespace {

// Calls visit(handle) for every handle place in handle order; stops when visit returns false.
template <class Model, class Visit>
bool forEachHandle(Model& model, Visit&& visit)
{
    for (const auto& member : model.EntList()) {
        if (!visit(member->Handle))
            return false;
        if (auto* symbol = ExactlyAs<CmSymbolEntity>(member.get())) {
            // Two passes put all attribute handles before the first leader's. Attributes A and B
            // with values and leaders give symbol, A, B, leader of A, leader of B.
            for (const auto& a : symbol->Attributes.EntList())
                if (auto* attribute = ExactlyAs<CmTextEntity>(a.get());
                    attribute && !attribute->Text.isEmpty() && !visit(attribute->Handle))
                    return false;
            for (const auto& a : symbol->Attributes.EntList())
                if (auto* attribute = ExactlyAs<CmTextEntity>(a.get());
                    attribute && attribute->Leader && !visit(attribute->Leader->Handle))
                    return false;
        } else if (auto* text = ExactlyAs<CmTextEntity>(member.get())) {
            if (text->Leader && !visit(text->Leader->Handle))
                return false;
        }
    }
    return true;
}

} // namespace

QStringList GetEntityHandles(const CmEntities& model)
{
    QStringList handles;
    forEachHandle(model, [&](const PackedText& handle) {
        handles << handle.toString();
        return true;
    });
    return handles;
}

bool SetEntityHandles(CmEntities& model, const QStringList& handles)
{
    qsizetype next = 0;
    forEachHandle(model, [&](PackedText& handle) {
        // Tested before writing, so places beyond the list keep their old handles.
        if (next >= handles.size())
            return false;
        handle = handles[next++];
        return true;
    });
    // Five handles for three places write three and give false; two handles give true.
    return next == handles.size();
}
