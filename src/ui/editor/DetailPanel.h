#pragma once

#include "ui/editor/DetailFields.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <span>

class QLabel;

namespace velmora {

class CodeTables;
struct ColumnDesc;
struct EntryRow;
struct TransponderRow;

// The editors of one detail panel, built from its description: a label above each editor, text
// boxes limited to their field sizes, drop-down lists over the code tables, check boxes. The panel
// shows a row and writes its editors back into a row; it never touches the store itself. It keeps
// the editors' highlight (yellow for a value the user changed) and their typed flags, moves the
// focus round the editors on Enter, and reports Esc and F2 to the commands.
class DetailPanel : public QWidget {
    Q_OBJECT
public:
    DetailPanel(const DetailPanelDesc& desc, const CodeTables& codes, QWidget* parent = nullptr);

    const DetailPanelDesc& description() const { return m_desc; }
    int editorCount() const { return static_cast<int>(m_editors.size()); }
    QWidget* editor(int index) const { return m_editors[index].widget; }
    QWidget* editor(const char* name) const;
    QLabel* label(int index) const { return m_editors[index].label; }

    // Shows the row's values; highlight and typed flags are left as they are. The drop-down lists
    // name the codes in the code tables' language of the moment.
    void load(const EntryRow& row);
    void load(const TransponderRow& row);
    // Writes every editor into the row, in the Enter order. A number box whose text is no integer
    // throws ConversionError naming the field (not a whole number, or out of range) and leaves the
    // row as it was; the focus goes to that box.
    void store(EntryRow& row);
    void store(TransponderRow& row);

    // A satellite frequency typed in megahertz becomes kilohertz (the editors that take it).
    void applyShorthand();

    // The focus in the editor where changing and adding start.
    void focusStart();
    // Every editor back to the normal colour, every typed flag cleared.
    void setAllNormal();
    // The editors marked for it go back to the normal colour (typed flags stay).
    void setNormalOnPageChange();

    // The caption of an editor's label on one line, as messages name the field ("Symbol Rate:").
    QString caption(int index) const;
    // The message for a number box's text that is no 32-bit whole number.
    static QString numberMessage(const QString& caption, const QString& text);
    // The values of the given integer slots of a row as the panel shows them, each after its caption
    // ("Frequency: 11 778 000, Polarization: Vertical"); slots without a value or an editor are left out.
    QString describe(const TransponderRow& row, std::span<const int8_t> keySlots) const;

    bool isHighlighted(const QWidget* editor) const;
    // The warning under the editors while a typed value would trip a rule of the check ("symbol_rate
    // 27 500 looks like kS/s ... 27500 — did you mean 27 500 000? Press Enter."); empty when none.
    // Enter in the editor it names takes the likely meaning; F2 saves whatever is typed.
    QString hint() const;
    bool isTyped(const QWidget* editor) const;

    static QColor normalColor();
    static QColor changedColor() { return QColor(Qt::yellow); }

signals:
    void saveRequested();
    void cancelRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Editor;
    // The other-attributes box into the row's kept attributes; throws ConversionError (the focus
    // in the box) for pairs it cannot take.
    template <typename Text> void storeOther(Editor& e, Text& extra);

    struct Editor {
        const DetailField* field;
        const ColumnDesc* column;
        QLabel* label;
        QWidget* widget;
        bool typed;
        bool highlighted;
    };

    QWidget* buildEditor(Editor& e, const CodeTables& codes);
    // The drop-down lists' names in the code tables' language, when it is another than theirs.
    void updateCodeNames();
    void onValueChanged(int index);
    void updateHint();
    void clearHint();
    void setHighlighted(Editor& e, bool on);
    int indexOf(const QObject* widget) const;
    bool hasFocus(const Editor& e) const;

    template <typename Row> void loadRow(const Row& row);
    template <typename Row> void storeRow(Row& row);

    const DetailPanelDesc& m_desc;
    const CodeTables& m_codes;
    int m_namesLanguage; // the language of the drop-down lists' names
    QList<Editor> m_editors;
    bool m_loading = false;
    QLabel* m_hint = nullptr;
    int m_hintEditor = -1; // the editor whose likely meaning Enter takes
    int32_t m_hintValue = 0;
};

} // namespace velmora
