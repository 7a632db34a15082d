/*
 * Keeps at most one Qt base translator installed in the application: load swaps a new one in only
 * after its texts have loaded, and the destructor takes the last one out.
 */
#include "platform/translations/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace platform::translations {

QtTranslations::~QtTranslations()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

bool QtTranslations::load(const QLocale &locale)
{
    if (locale.language() != QLocale::Japanese || !QCoreApplication::instance())
        return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // The old translator leaves the application before the assignment below destroys it.
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    m_translator = std::move(translator);
    QCoreApplication::installTranslator(m_translator.get());
    return true;
}

}
