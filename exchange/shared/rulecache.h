#pragma once

#include "exchange/shared/gmlrule.h"

#include <QString>

#include <optional>
#include <vector>

// The rule caches: a rule list kept in a temporary file for the rest of the run, because
// building it walks every definition. The file is UTF-8: a header line with the format and the
// number of rules, then eight lines per rule (Key, Target, AtFlag as 1 or 0, Base, NsId,
// ElementName, Childs, CoverSet), each with "\", CR and LF escaped, so that no cell can shift
// the rules after it. It is replaced as a whole.

// The rules of the file; with a filter only those whose "," + Base + "," occurs in it (a rule
// without a base passes no filter). Nothing when the file is missing, unreadable, of another
// format or cut short: the caller builds the list anew.
std::optional<std::vector<GmlRule>> LoadRules(const QString& fileName, const QString& filter);
// Writes the list beside the file and puts it in the file's place; false when that failed (the
// old file, if any, is then as it was).
bool SaveRules(const QString& fileName, const std::vector<GmlRule>& rules);

// What the rules of a cache were built for besides the definitions: a cache of another scale,
// model version or CAD kind is another file.
struct RulesCacheContext
{
    QString tempBaseName; // the run's temporary base name
    QString configName;   // the active configuration's file name
    double mapScale = 0;
    int btVersion = 2;
    int cadKind = 0;
};

// tempBaseName + configName + baseFilter + the scale, version and CAD kind + "_ExpRules.tmp".
QString ExportRulesCacheName(const RulesCacheContext& context, const QString& baseFilter);
// The same without a filter + "_ImpRules.tmp".
QString ImportRulesCacheName(const RulesCacheContext& context);
// Deletes every rule cache of the run (any filter, scale, version or kind): after the
// definitions changed none of them holds.
void DeleteRulesCaches(const QString& tempBaseName);
