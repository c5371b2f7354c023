/*
 * Runs the editor for a window test inside temporary folders. The constructor points two
 * environment variables at the home folder and the destructor puts them back; they belong to the
 * whole process, so fixtures that overlap must end in reverse order of creation. start() builds
 * the editor and must come before window(), assembly(), dm() or document(), which dereference it.
 * A test can put its own files into home() between construction and start().
 */
#include "EditorFixture.h"

#include "ui/doc/ManualOpener.h"
#ifndef VELMORA_MANUAL_AS_MODULE
#include "ui/doc/ManualWindow.h"
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <stdexcept>

namespace velmora::test {

EditorFixture::EditorFixture(bool withExplanation, bool withLanguages) {
    // Checked before the environment changes: a constructor that throws gets no destructor call,
    // so nothing would restore the variables.
    if (!m_home.isValid() || !m_scratch.isValid())
        throw std::runtime_error("no temporary folder");
    // qgetenv() gives an empty array for an unset variable as well as for an empty one; the flag
    // tells them apart for the destructor.
    m_hadHome = qEnvironmentVariableIsSet("VELMORA_HOME");
    m_oldHome = qgetenv("VELMORA_HOME");
    qputenv("VELMORA_HOME", QFile::encodeName(m_home.path()));
    // What the program keeps between runs (receiver backups, host keys) stays in the test's folder.
    m_hadState = qEnvironmentVariableIsSet("XDG_STATE_HOME");
    m_oldState = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("state"))));
    if (withExplanation)
        QFile::copy(QStringLiteral(VELMORA_SOURCE_DATA "/Explanation.xml"),
                    m_home.filePath("Explanation.xml"));
    if (withLanguages)
        QFile::copy(QStringLiteral(VELMORA_SOURCE_DATA "/Languages.xml"), m_home.filePath("Languages.xml"));
}

EditorFixture::~EditorFixture() {
    // The editor goes first, while the variables still name this test's folders.
    m_editor.reset();
    if (m_hadHome)
        qputenv("VELMORA_HOME", m_oldHome);
    else
        qunsetenv("VELMORA_HOME");
    if (m_hadState)
        qputenv("XDG_STATE_HOME", m_oldState);
    else
        qunsetenv("XDG_STATE_HOME");
}

MainWindow& EditorFixture::start() {
    // The old editor was built on *m_folder, so it must go before the next line replaces that
    // folder.
    m_editor.reset();
    m_folder = std::make_unique<ProgramFolder>();
#ifndef VELMORA_MANUAL_AS_MODULE
    // The tests link the documentation window in: F1 opens it without loading the module.
    setManualOpener(&ManualWindow::openModal);
#endif
    m_editor = std::make_unique<EditorAssembly>(*m_folder, ui, secrets);
    return m_editor->window();
}

MainWindow& EditorFixture::restart() {
    m_editor.reset();
    return start();
}

void EditorFixture::showEveryKindPage() {
    const Kind current = document().currentKind();
    for (Kind kind : kAllKinds)
        assembly().showEntries(kind);
    window().actShowReceiver();
    document().setCurrentKind(current);
}

QString EditorFixture::corpus(const QString& relative) {
    return QStringLiteral(VELMORA_CORPUS "/") + relative;
}

QString EditorFixture::testData(const QString& relative) {
    return QStringLiteral(VELMORA_TEST_DATA "/") + relative;
}

QString EditorFixture::copyToScratch(const QString& source, const QString& name) const {
    const QString target = scratch(name);
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QFile::copy() refuses to overwrite, so an earlier copy of the same name has to go first.
    QFile::remove(target);
    if (!QFile::copy(source, target))
        throw std::runtime_error("cannot copy " + source.toStdString());
    return target;
}

// Replaces an existing file, but creates no subfolders, unlike copyToScratch(): a missing one ends
// in the exception.
QString EditorFixture::writeScratch(const QString& name, const QByteArray& bytes) const {
    QFile file(scratch(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + name.toStdString());
    return file.fileName();
}

bool EditorFixture::close() {
    return window().close();
}

QString currentPageName(const QWidget& window, const char* control) {
    const auto* tabs = window.findChild<const QTabWidget*>(QString::fromLatin1(control));
    if (tabs == nullptr || tabs->currentWidget() == nullptr)
        return QString();
    return tabs->currentWidget()->objectName();
}

NavBar* navBarOf(const QWidget& window) {
    return window.findChild<NavBar*>();
}

PanelStatusBar* mainStatusOf(const QWidget& window) {
    return window.findChild<PanelStatusBar*>(QStringLiteral("dxsbMain"));
}

} // namespace velmora::test
