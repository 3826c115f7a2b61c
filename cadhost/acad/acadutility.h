#pragma once

#include "platform/autoobject.h"

#include <memory>

namespace cadhost {

class AcadDocument;

// Utility: the person's input inside the call (Prompt, GetPoint, GetCorner, GetEntity) and
// point arithmetic (TranslateCoordinates, PolarPoint). Esc, Enter or a keyword instead of the
// wanted input raise, as the automation model does.
class AcadUtility : public platform::AutoObject
{
public:
    explicit AcadUtility(std::shared_ptr<AcadDocument> document);

private:
    std::weak_ptr<AcadDocument> m_document;
};

} // namespace cadhost
