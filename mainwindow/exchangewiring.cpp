// The exchange's commands, made and set by the main window.
#include "exchange/attributes/atrybutyfrm.h"
#include "exchange/closedarea/closedareaexport.h"
#include "exchange/exchangemenu.h"
#include "exchange/geoportal/geoportalimport.h"
#include "exchange/gml/gmldefaultlabels.h"
#include "exchange/gml/gmlmenu.h"
#include "mainwindow/velmarfrm.h"

// The command objects are held by value in one block, so their addresses stay fixed for as long as
// the block lives.
struct TVelmarFrm::ExchangeWiring
{
    explicit ExchangeWiring(TVelmarFrm& frm)
        : gml(frm)
        , exchange(frm)
        , closedAreas(frm)
        , geoportal(frm)
    {
    }

    GmlMenu gml;
    ExchangeMenu exchange;
    ClosedAreaExport closedAreas;
    GeoportalImport geoportal;
};

void TVelmarFrm::WireExchangeCommands()
{
    // The setters below get plain addresses inside this object, so it has to exist before them and
    // stay alive while they are in use.
    m_exchangeWiring = std::make_shared<ExchangeWiring>(*this);
    setGmlCommands(&m_exchangeWiring->gml);
    setExchangeCommands(&m_exchangeWiring->exchange);
    setClosedAreaExchange(&m_exchangeWiring->closedAreas);
    setGeoportalCommand(&m_exchangeWiring->geoportal);
    setAttributeWindow(std::make_unique<TAtrybutyFrm>(*this));
    // BaseModelVersion() is asked on each call, so a later change of it still counts.
    setConduitLabeller([this](const QString& attributes, const QString& name, const QString& letter) {
        return GesConduitLabel(attributes, name, letter, BaseModelVersion());
    });
}
