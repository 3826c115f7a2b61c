#include "common/dialogservice.h"

#include "common/qtdialogservice.h"

namespace {

DialogService*& installed()
{
    static DialogService* service = nullptr;
    return service;
}

} // namespace

DialogService& DialogService::current()
{
    if (DialogService* service = installed())
        return *service;
    static QtDialogService real;
    return real;
}

ScopedDialogService::ScopedDialogService(DialogService& service)
    : m_previous(installed())
{
    installed() = &service;
}

ScopedDialogService::~ScopedDialogService()
{
    installed() = m_previous;
}
