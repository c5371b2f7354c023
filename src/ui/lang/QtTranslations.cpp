#include "ui/lang/QtTranslations.h"

#include "lang/LanguageFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace velmora {

QtTranslations::QtTranslations(QString folder)
    : m_folder(folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : std::move(folder)) {}

QtTranslations::~QtTranslations() {
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

QStringList QtTranslations::catalogueLanguages(int language) {
    switch (language) {
    case kLangCzech:
        return {QStringLiteral("cs")};
    case kLangGerman:
        return {QStringLiteral("de")};
    case kLangRussian:
        return {QStringLiteral("ru")};
    case kLangSerbian:
        // Serbian in Latin script. Qt ships no Serbian catalogue; should one in Latin script come, it
        // is used (a Cyrillic "sr" one would not match the rest of the window). Until then Croatian,
        // in Latin script and close enough that a Serbian reader reads its buttons without effort.
        return {QStringLiteral("sr_Latn"), QStringLiteral("hr")};
    default:
        return {};
    }
}

bool QtTranslations::apply(int language) {
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
        m_installed.clear();
    }
    for (const QString& name : catalogueLanguages(language)) {
        // qt_xx gathers the catalogues of Qt's modules (qtbase_xx and the rest) for that language.
        // The file must be there under its exact name: QTranslator would otherwise settle for a
        // shorter one.
        const QString base = QStringLiteral("qt_%1").arg(name);
        const QString file = QDir(m_folder).filePath(base + QStringLiteral(".qm"));
        auto translator = std::make_unique<QTranslator>();
        if (!QFileInfo::exists(file) || !translator->load(file))
            continue;
        QCoreApplication::installTranslator(translator.get());
        m_translator = std::move(translator);
        m_installed = base;
        return true;
    }
    return false;
}

} // namespace velmora
