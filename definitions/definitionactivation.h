#pragma once

class DefinitionTable;

// The drawing engine as the catalogue calls it: activate the definition of a row according to
// the state's ActivationMode.
class DefinitionActivation
{
public:
    virtual ~DefinitionActivation() = default;
    virtual void ActivateDefinition(int row) = 0;
};

// Resolves the definition into the working row and draws nothing: what every activation does
// in the definition walk (mode 4), and all that can be done while no CAD engine is attached.
class ResolvingActivation : public DefinitionActivation
{
public:
    explicit ResolvingActivation(DefinitionTable& table)
        : m_table(table)
    {
    }
    void ActivateDefinition(int row) override;

private:
    DefinitionTable& m_table;
};
