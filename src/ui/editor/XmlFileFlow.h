#pragma once

#include "store/Kind.h"

#include <QString>
#include <string>

namespace velmora {

class TFMain;

// Opening and saving tuning files: the chain from a path to a loaded kind (extension test, ZIP
// archive, one XML file, content test and load) and the save command of the current kind.
class XmlFileFlow {
public:
    enum class SaveOutcome {
        Saved,
        Cancelled, // the user cancelled the file dialog
        Empty,     // the kind has no entries: nothing to store
        Failed,    // the writer reported an error; the data and the marker stay
        NoKind,
    };

    explicit XmlFileFlow(TFMain& window);

    // The open command: a file dialog, then the extension test.
    void actXmlOpen();
    // ".xml" loads the file, ".zip" every XML entry of the archive; the comparison is exact.
    void TestFileExt(const QString& path);
    void TestZipFile(const QString& path);
    // Loads one tuning file and shows its kind's page. A file taken out of an archive is shown
    // under displayName ("archive.zip: cables.xml") and saved by default to savePath (the entry's
    // name in the archive's folder).
    void TestXmlFile(const QString& path, const QString& displayName = {}, const QString& savePath = {});
    // Finds the kind from the root element, offers to save unsaved data of that kind (Yes, No or
    // Cancel), reads the file. True when the kind's tables now hold the file. A failure, Cancel or a
    // save dialog cancelled after Yes changes nothing.
    bool LoadXmlFile(const QString& path);
    // The last LoadXmlFile stopped because the user cancelled its question or its save.
    bool openCancelled() const { return m_openCancelled; }

    // Saves the current kind (TypeXml) to a file the user names. A comment character the kind's
    // encoding cannot hold asks first: UTF-8 instead (remembered for the kind), or no save.
    SaveOutcome actXmlSave();
    // Writes the kind's tables with its writer to path, as the save command and the upload do:
    // the intro comment box goes into the store first, and the entry and transponder that were
    // current are current again afterwards. Throws VelmoraError when the file cannot be written.
    void writeKindFile(Kind kind, const std::string& path);

private:
    TFMain& m_window;
    bool m_openCancelled = false;
};

} // namespace velmora
