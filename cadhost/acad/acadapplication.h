#pragma once

#include "cadhost/acad/acadhost.h"
#include "cadhost/acad/acadvba.h"

#include "platform/autoobject.h"

namespace cadhost {

// Application: the CAD as a whole (Name, Version, Path, FullName, Caption, Hwnd,
// ActiveDocument, Documents, Preferences, ZoomWindow, Update, the VBA members).
class AcadApplication : public platform::AutoObject
{
public:
    explicit AcadApplication(AcadLink link);

    AcadVba& vba() { return m_vba; }

private:
    AcadLink m_link;
    AcadVba m_vba;
};

// Documents: the open drawings (Count, Item, Open).
class AcadDocuments : public platform::AutoCollection
{
public:
    explicit AcadDocuments(AcadLink link);
    int count() const override;

protected:
    platform::AutoValue itemAt(int index) const override;

private:
    AcadLink m_link;
};

// Preferences and its Files (SupportPath).
class AcadPreferences : public platform::AutoObject
{
public:
    explicit AcadPreferences(AcadLink link);
};

} // namespace cadhost
