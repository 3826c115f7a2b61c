#pragma once

#include <QString>

namespace platform {

// The folders the program asks the operating system for, mapped to XDG folders. Each can be
// redirected by its environment variable (named in the .cpp) so that tests run in a temp dir.
enum class SpecialFolder {
    Documents,          // personal documents
    AppData,            // roaming application data
    LocalAppData,       // local application data
    CommonAppData,      // application data of all users
    CommonDocuments,    // documents of all users
    ProgramFiles,
    CommonProgramFiles,
    Windows,
    System,
};

// Path without a trailing separator; empty when the folder is unknown.
QString specialFolderPath(SpecialFolder folder);

// The folder of the running program ($VELMAR_PROGRAM_DIR when set).
QString programFolder();

// A per-user folder (mode 0700) under the system temp folder ($VELMAR_TEMP_DIR when set),
// created on first use. Without a trailing separator.
QString tempFolder();

} // namespace platform
