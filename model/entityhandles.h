#pragma once

#include <QStringList>

class CmEntities;

// The handles of a model in its handle order, which the model writers and the element readers
// share: each direct member's handle; after a symbol, the handle of each attribute with a value,
// then the handle of the leader of each attribute that has one; after a text, its leader's.
// Empty handles are listed too.
QStringList GetEntityHandles(const CmEntities& model);

// Writes handles into the places GetEntityHandles lists, in that order, until they run out.
// False when handles are left over.
bool SetEntityHandles(CmEntities& model, const QStringList& handles);
