#pragma once

#include "store/Kind.h"

#include <QString>
#include <functional>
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
    // Loads one tuning file and shows its kind's page.
    void TestXmlFile(const QString& path);
    // Finds the kind from the root element, offers to save unsaved data of that kind, reads the
    // file. True when the kind's tables now hold the file. A failure changes nothing; its message
    // goes to report, or to an error box when there is none.
    bool LoadXmlFile(const QString& path, const std::function<void(const QString&)>& report = {});

    // Saves the current kind (TypeXml) to a file the user names.
    SaveOutcome actXmlSave();
    // Writes the kind's tables with its writer to path, as the save command and the upload do:
    // the intro comment box goes into the store first, and the entry and transponder that were
    // current are current again afterwards. Throws VelmoraError when the file cannot be written.
    void writeKindFile(Kind kind, const std::string& path);

private:
    // LoadXmlFile and, when it loaded, the kind's page shows the file.
    bool openXmlFile(const QString& path, const std::function<void(const QString&)>& report);
    // The encoding of the file loaded last goes to the settings file.
    void rememberTextCode();

    TFMain& m_window;
};

} // namespace velmora
