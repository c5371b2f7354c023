#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QTranslator;

namespace velmora {

// Qt's own texts (message box buttons, the file dialog, the context menus of text boxes) in the
// user's language: Qt's translation catalogue of the language is installed in the application and
// replaced when the language changes. English needs none; a language Qt has no catalogue for keeps
// Qt's English texts.
class QtTranslations {
public:
    // folder holds Qt's catalogues (qt_cs.qm ...); empty: where this Qt keeps them.
    explicit QtTranslations(QString folder = {});
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // The names of Qt's catalogues that serve a user-interface language, the first one there
    // counting ("cs"; Serbian: "sr_Latn", then Croatian "hr"); none for English and for numbers
    // that name no language.
    static QStringList catalogueLanguages(int language);

    // Installs the catalogue of the language in place of the one before. False when Qt has none for
    // it (or the language is English): Qt's texts are English then.
    // The catalogue installed, its file's base name ("qt_hr"); empty when none is.
    QString installedName() const { return m_installed; }
    bool apply(int language);
    bool translated() const { return m_translator != nullptr; }

private:
    QString m_folder;
    std::unique_ptr<QTranslator> m_translator;
    QString m_installed;
};

} // namespace velmora
