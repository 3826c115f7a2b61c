#pragma once

#include "exchange/gml/gmlrunstate.h"
#include "exchange/shared/gmloptions.h"

#include <QString>

#include <functional>
#include <memory>

class CmEntities;
class CmEntity;
class CmHandleIndex;
class NearestTextFinder;

// One export's view of the drawing model: the model with its look-ups, the options and the
// run's numbering. The look-ups are made on first use; whoever takes entities out of the model
// or adds some calls ModelChanged.
class GmlContext
{
public:
    GmlContext(CmEntities& model, const GmlOptions& options, GmlRunState& run);
    ~GmlContext();
    GmlContext(const GmlContext&) = delete;
    GmlContext& operator=(const GmlContext&) = delete;

    CmEntities& model() const { return m_model; }
    const GmlOptions& options() const { return m_options; }
    GmlRunState& run() const { return m_run; }

    // FindEntityByHandle in the model; null for an empty handle.
    CmEntity* FindByHandle(const QString& handle) const;
    NearestTextFinder& NearestTexts() const;
    void ModelChanged();

    // Progress shown to the user (the CAD's prompt line), and the user's wish to stop.
    std::function<void(const QString&)> prompt;
    std::function<bool()> cancelled;
    void Prompt(const QString& text) const
    {
        if (prompt)
            prompt(text);
    }
    bool Cancelled() const { return cancelled && cancelled(); }

private:
    CmEntities& m_model;
    const GmlOptions& m_options;
    GmlRunState& m_run;
    mutable std::unique_ptr<CmHandleIndex> m_handles;
    mutable std::unique_ptr<NearestTextFinder> m_texts;
};
