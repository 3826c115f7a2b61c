#pragma once

#include <QString>

class ActivationHost;
class Catalogue;
class DefinitionActivation;
class UserCommandTools;

// The element list's "Kreśl jako" commands: the selected element drawn once with another
// placement type, as an "INFO" symbol that carries its attributes for surface recognition, or
// a leader in its symbology. The element's own row is changed only for that one activation.
class DrawAsCommands
{
public:
    DrawAsCommands(Catalogue& catalogue, DefinitionActivation& activation, ActivationHost& host,
                   UserCommandTools& tools);

    // "Line", "Arc", "Spline", "Shape", "Rectangle", "Rectanglep", "Circle" or "INFO"; an empty
    // type draws the element as it is defined. Nothing without a selected element.
    void DrawAs(const QString& typeName);
    // "Kreśl odnośnik": the element's symbology made active, then a leader.
    void MenuItemKreslOdnosnikClick();

private:
    int selectedRow() const;

    Catalogue& m_catalogue;
    DefinitionActivation& m_activation;
    ActivationHost& m_host;
    UserCommandTools& m_tools;
};
