/*
 * Picks the installed scoped service, else one real service built on first need.
 */
#include "common/dialogservice.h"

#include "common/qtdialogservice.h"

DialogService& DialogService::current()
{
    if (DialogService* service = ScopedDialogService::installed())
        return *service;
    static QtDialogService real;
    return real;
}
