/*
 * Builds the handle index and the nearest-text finder over the model on first request, keeps them
 * for later calls and drops both on ModelChanged.
 */
#include "exchange/gml/gmlcontext.h"

#include "model/cadmodel.h"
#include "model/entitylookup.h"
#include "model/nearesttext.h"

GmlContext::GmlContext(CmEntities& model, const GmlOptions& options, GmlRunState& run)
    : m_model(model)
    , m_options(options)
    , m_run(run)
{
}

GmlContext::~GmlContext() = default;

CmEntity* GmlContext::FindByHandle(const QString& handle) const
{
    if (handle.isEmpty())
        return nullptr;
    if (!m_handles)
        m_handles = std::make_unique<CmHandleIndex>(m_model);
    return m_handles->Find(handle);
}

NearestTextFinder& GmlContext::NearestTexts() const
{
    if (!m_texts)
        m_texts = std::make_unique<NearestTextFinder>(m_model);
    return *m_texts;
}

void GmlContext::ModelChanged()
{
    // A finder reference obtained earlier from NearestTexts is dead after this; callers fetch it
    // again.
    m_handles.reset();
    m_texts.reset();
}
