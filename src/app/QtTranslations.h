#pragma once
// QtTranslations: Qt's own texts (the buttons of message boxes, the right-click menu of a field,
// the file dialogs) in Chinese when the interface is Chinese. The tool's own texts do not go
// through Qt's translation; only what Qt itself writes does.

#include <QObject>

class QTranslator;

namespace QtTranslations {

// Loads and installs Qt's Chinese translation unless the language is "EN". The translator is a
// child of owner and leaves the application with it. Null when there is nothing to install (the
// English interface, or the translation files are not on the machine).
QTranslator* installFor(const QString& language, QObject* owner);

} // namespace QtTranslations
