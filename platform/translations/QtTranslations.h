// Qt's own texts (its dialogs and standard buttons) in Japanese when the
// locale is Japanese: the translations shipped with Qt, installed for as
// long as the object lives.
#pragma once

#include <QLocale>
#include <QTranslator>

#include <memory>

namespace platform::translations {

class QtTranslations {
public:
    QtTranslations() = default;
    QtTranslations(const QtTranslations &) = delete;
    QtTranslations &operator=(const QtTranslations &) = delete;
    ~QtTranslations();

    // Installs the translations for the locale in place of earlier ones;
    // true when one was installed (only for Japanese, when Qt ships it).
    bool load(const QLocale &locale);

private:
    std::unique_ptr<QTranslator> m_translator;
};

}
