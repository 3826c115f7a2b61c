/*
 * Finds the path of a special folder in two steps. folderOf() turns the CSIDL number into the
 * platform layer's enum, whose path is preferred; if that gives nothing, fromRegistry() reads the
 * value stored for the same number. A number known to neither step falls through both and ends as
 * an empty string.
 */
#include "common/shfolders.h"

#include "common/registry.h"
#include "platform/specialfolders.h"

#include <optional>

namespace {

using platform::SpecialFolder;

std::optional<SpecialFolder> folderOf(int csidl)
{
    switch (csidl) {
    case CSIDL_PERSONAL: return SpecialFolder::Documents;
    case CSIDL_APPDATA: return SpecialFolder::AppData;
    case CSIDL_LOCAL_APPDATA: return SpecialFolder::LocalAppData;
    case CSIDL_COMMON_APPDATA: return SpecialFolder::CommonAppData;
    case CSIDL_WINDOWS: return SpecialFolder::Windows;
    case CSIDL_SYSTEM: return SpecialFolder::System;
    case CSIDL_PROGRAM_FILES: return SpecialFolder::ProgramFiles;
    case CSIDL_PROGRAM_FILES_COMMON: return SpecialFolder::CommonProgramFiles;
    case CSIDL_COMMON_DOCUMENTS: return SpecialFolder::CommonDocuments;
    default: return std::nullopt;
    }
}

const QString kShellFolders =
    QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
const QString kCurrentVersion = QStringLiteral("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion");

QString fromRegistry(int csidl)
{
    switch (csidl) {
    case CSIDL_PERSONAL: return RegReadString(HKEY_CURRENT_USER, kShellFolders, "Personal");
    case CSIDL_APPDATA: return RegReadString(HKEY_CURRENT_USER, kShellFolders, "AppData");
    case CSIDL_LOCAL_APPDATA:
        return RegReadString(HKEY_CURRENT_USER, kShellFolders, "Local AppData");
    case CSIDL_PROGRAM_FILES:
        return RegReadString(HKEY_LOCAL_MACHINE, kCurrentVersion, "ProgramFilesDir");
    case CSIDL_PROGRAM_FILES_COMMON:
        return RegReadString(HKEY_LOCAL_MACHINE, kCurrentVersion, "CommonFilesDir");
    case CSIDL_COMMON_APPDATA:
        return RegReadString(HKEY_LOCAL_MACHINE, kShellFolders, "Common AppData");
    // The Windows, System and common documents folders have no registry value here, so for them
    // the platform's answer is final.
    default: return {};
    }
}

} // namespace

QString GetSpecialFolder(int csidl)
{
    QString path;
    if (const auto folder = folderOf(csidl))
        path = platform::specialFolderPath(*folder);
    // Reached with an empty path both for an unmapped number and when the platform returned none.
    if (path.isEmpty())
        path = fromRegistry(csidl);
    // A lone "/" is kept, because chopping it would turn the root into the empty path that stands
    // for an unknown folder. At most one separator is removed.
    if (path.endsWith(u'\\') || (path.size() > 1 && path.endsWith(u'/')))
        path.chop(1);
    return path;
}
