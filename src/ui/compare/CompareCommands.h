#pragma once

#include <QObject>

#include <functional>
#include <string>

class QWidget;

namespace velmora {

class CompareWindow;
class Document;
class FileChain;
class Interaction;

// "Compare with…": the compare view and the ways to the other list. A file (a tuning file, or an
// entry of a ZIP archive of the current kind) or the receiver's file, fetched by a download that
// only compares, is read into tables of its own and compared with the current kind of the
// document, three-way when the file chain keeps a base for the kind. The view follows every later
// change of the kind's rows (its own takes, undo and redo, edits in the window).
class CompareCommands : public QObject {
    Q_OBJECT
public:
    // Hands a download that only compares the function that takes the fetched file.
    using ReceiverFetch = std::function<void(std::function<bool(const std::string& path)>)>;
    struct Parts {
        Document& document;
        FileChain& files;
        Interaction& ui;
        QWidget& window;
        ReceiverFetch fetchFromReceiver;
    };
    CompareCommands(const Parts& parts, QObject* parent);

    CompareWindow& view() const { return *m_view; }
    // The navigation item: shows the compare view.
    void actCompare();
    // The view's buttons: a file the user picks, the receiver's file.
    void compareWithFile();
    void compareWithReceiver();
    // Compares the current kind with the tuning file or ZIP archive at path, shown as name; false
    // (after a message) when it holds no list of the current kind. Errors of reading it are thrown.
    bool compareWith(const std::string& path, const std::string& name);

private:
    Parts m_parts;
    CompareWindow* m_view;
};

} // namespace velmora
