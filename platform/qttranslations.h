#pragma once

class QCoreApplication;

namespace platform {

// Qt's own texts (the buttons and labels of file and folder choice, the standard buttons) in
// Polish, as the rest of the interface; the translations live with the system's Qt. False when
// they are not installed, and Qt's English stays.
bool InstallPolishQtTranslations(QCoreApplication& application);

} // namespace platform
