/*
 * Settles the saved language first and loads the code tables last, so that a message box about a
 * problem in Explanation.xml already speaks the user's language.
 */
#include "ui/editor/DataStoreStart.h"

#include "base/ProgramFolder.h"
#include "base/Settings.h"
#include "lang/Catalogue.h"
#include "lang/LanguageSwitch.h"
#include "store/TuningTables.h"
#include "ui/editor/Interaction.h"

namespace velmora {

void startDataStore(TuningTables& dm, const ProgramFolder& folder, Interaction& ui) {
    dm.currentLanguage = folder.settings().readInt(ini::kGlobal, ini::kLanguage, ini::kDefaultLanguage);
    dm.codeTables().setLanguage(dm.currentLanguage);
    // The messages in the saved language before anything can show one, the parameter file's included.
    LanguageSwitch(folder, [&ui](const std::string& message) {
        ui.error(QString::fromStdString(message));
    }).loadMessages(dm.currentLanguage);
    dm.loadCodeTables(
        folder.dataFile("Explanation.xml").string(),
        [&ui](const std::string& message) { ui.error(QString::fromStdString(message)); },
        [](const char* entryName) {
            // A name without a message in the catalogue is passed on as it stands, so the loader
            // gets a text either way.
            const std::optional<Msg> m = msgByName(entryName);
            return m ? text(*m) : std::string(entryName);
        });
}

} // namespace velmora
