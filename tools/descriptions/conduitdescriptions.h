#pragma once

#include <QChar>
#include <QString>

#include <functional>
#include <memory>

class DefinitionTable;
class DescriptionHost;
class DrawingEngine;
class TOpisPrzewFrm;

// The labels of utility conduits: composed by the user in "Opis przewodu" and placed above,
// below or on the line; or, on an attribute map, made from the attributes of each conduit the
// user picks and written along it at the clicked place.
class ConduitDescriptions
{
public:
    // The label of a conduit or casing from its attribute string, its class name and the
    // network letter to start from.
    using Labeller = std::function<QString(const QString& attributes, const QString& elementName,
                                           const QString& networkLetter)>;

    ConduitDescriptions(DefinitionTable& table, DrawingEngine& engine, DescriptionHost& host);
    ~ConduitDescriptions();
    ConduitDescriptions(const ConduitDescriptions&) = delete;
    ConduitDescriptions& operator=(const ConduitDescriptions&) = delete;

    void setLabeller(Labeller labeller) { m_labeller = std::move(labeller); }

    // The network kind letter, ' ' when the user chooses it in the dialog.
    void PlaceConduitDescription(QChar kind);
    // Pick after pick until the user picks nothing; `kind` stands for a conduit about which
    // nothing is known.
    void DescribeConduitsFromAttributes(QChar kind);

    // Made on first use and kept.
    TOpisPrzewFrm& dialog();

private:
    int labelDefinitionRow(int elementRow) const;

    DefinitionTable& m_table;
    DrawingEngine& m_engine;
    DescriptionHost& m_host;
    Labeller m_labeller;
    std::unique_ptr<TOpisPrzewFrm> m_dialog;
};
