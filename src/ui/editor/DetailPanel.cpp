#include "ui/editor/DetailPanel.h"
#include "ui/editor/TextColors.h"

#include "base/Errors.h"
#include "check/Checker.h"
#include "check/FindingText.h"
#include "lang/CaptionRules.h"
#include "lang/Catalogue.h"
#include "store/CodeTables.h"
#include "store/FrequencyShorthand.h"
#include "store/OtherAttributes.h"
#include "store/Rows.h"
#include "store/Values.h"
#include "ui/editor/UiText.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <limits>
#include <stdexcept>

#include <algorithm>
#include <optional>

namespace velmora {
namespace {

// The flags lists show their long names in a list at least this wide.
constexpr int kFlagsListWidth = 250;
// A drop-down list shows at most this many names at once; longer ones scroll.
constexpr int kListRows = 10;

// The code table of the kind's entry flags, whose names are long.
bool isFlagsTable(Kind kind, CodeTableId id) {
    const ColumnDesc* flags = findColumnByAttribute(kindDesc(kind).entry, "flags");
    return flags && flags->codeTable == id;
}

// The editor kind must fit the column it shows; a mismatch is a fault of the panel tables.
bool fits(EditorKind kind, ColumnType type, bool transponders) {
    switch (kind) {
    case EditorKind::Text:
        return type == ColumnType::Comment || (type == ColumnType::Text && !transponders);
    case EditorKind::Number:
        return type == ColumnType::Integer;
    case EditorKind::Code:
        return type == ColumnType::Lookup;
    case EditorKind::Check:
        return type == ColumnType::Boolean;
    case EditorKind::Other:
        return false;
    }
    return false;
}

// The comment is a member of its own, so the column's slot counts only for the other texts.
const std::string& textOf(const EntryRow& row, const ColumnDesc& c) {
    return c.type == ColumnType::Comment ? row.comment : row.texts[c.slot];
}
void setTextOf(EntryRow& row, const ColumnDesc& c, std::string text) {
    (c.type == ColumnType::Comment ? row.comment : row.texts[c.slot]) = std::move(text);
}
// The column can be ignored because fits() lets only comment columns into a transponder panel's
// text boxes.
const std::string& textOf(const TransponderRow& row, const ColumnDesc&) {
    return row.comment;
}
void setTextOf(TransponderRow& row, const ColumnDesc&, std::string text) {
    row.comment = std::move(text);
}

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

DetailPanel::DetailPanel(const DetailPanelDesc& desc, const CodeTables& codes, QWidget* parent)
    : QWidget(parent), m_desc(desc), m_codes(codes), m_namesLanguage(codes.language()) {
    const KindDesc& kind = kindDesc(desc.kind);
    const TableDesc& table = desc.transponders ? kind.transponder : kind.entry;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 2, 6, 4);
    outer->setSpacing(4);
    QHBoxLayout* line = nullptr;
    bool lineStretches = false;
    const int twoLines = 2 * fontMetrics().lineSpacing() + 2;

    for (size_t i = 0; i < desc.fields.size(); ++i) {
        const DetailField& field = desc.fields[i];
        const bool other = field.kind == EditorKind::Other;
        const ColumnDesc* column = other ? nullptr : findColumn(table, field.column);
        if (other ? std::string_view(field.column) != kOtherColumn
                  : !column || !fits(field.kind, column->type, desc.transponders))
            throw std::logic_error(std::string("detail editor ") + field.editor + " cannot show " +
                                   field.column);
        if (i % desc.perRow == 0) {
            if (line && !lineStretches)
                line->addStretch(1);
            line = new QHBoxLayout;
            line->setSpacing(8);
            outer->addLayout(line);
            lineStretches = false;
        }
        Editor e{&field, column, nullptr, nullptr, false, false};
        QWidget* widget = buildEditor(e, codes);
        const std::string_view caption = englishLabelCaption(field.label);
        if (caption.empty())
            throw std::logic_error(std::string("detail label ") + field.label + " has no caption");
        auto* label = new QLabel(QString::fromUtf8(caption.data(), qsizetype(caption.size())), this);
        label->setObjectName(QString::fromLatin1(field.label));
        label->setTextFormat(Qt::PlainText);
        // Captions of one or two lines end right above their editors.
        label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        label->setFixedHeight(twoLines);
        label->setBuddy(widget);
        e.label = label;

        auto* cell = new QVBoxLayout;
        cell->setSpacing(1);
        cell->addWidget(label);
        cell->addWidget(widget, 0, field.kind == EditorKind::Check ? Qt::AlignHCenter : Qt::Alignment());
        const bool stretches = field.widthChars == 0 && field.kind != EditorKind::Check;
        line->addLayout(cell, stretches ? 1 : 0);
        lineStretches = lineStretches || stretches;

        if (!m_editors.isEmpty())
            setTabOrder(m_editors.last().widget, widget);
        m_editors << e;
        widget->installEventFilter(this);
    }
    if (line && !lineStretches)
        line->addStretch(1);
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("lbCheckHint"));
    m_hint->setTextFormat(Qt::PlainText);
    m_hint->setWordWrap(true);
    // The orange of the check's hint, on the panel's background, in every theme.
    followPalette(m_hint, [this] {
        QPalette pal = m_hint->palette();
        pal.setColor(QPalette::WindowText, hintTextOn(QGuiApplication::palette(), QPalette::Window));
        m_hint->setPalette(pal);
    });
    m_hint->hide();
    outer->addWidget(m_hint);
    outer->addStretch(1);
    setAllNormal();
    // The plain editors take the new theme's colours; a changed one stays yellow.
    followPalette(this, [this] {
        for (Editor& e : m_editors)
            setHighlighted(e, e.highlighted);
    });
}

QWidget* DetailPanel::buildEditor(Editor& e, const CodeTables& codes) {
    const DetailField& field = *e.field;
    const int index = static_cast<int>(m_editors.size());
    const int charWidth = fontMetrics().averageCharWidth();
    QWidget* widget = nullptr;
    switch (field.kind) {
    case EditorKind::Text:
    case EditorKind::Number:
    case EditorKind::Other: {
        auto* box = new QLineEdit(this);
        box->setMaxLength(field.maxLength);
        if (field.kind == EditorKind::Number)
            box->setAlignment(Qt::AlignRight);
        connect(box, &QLineEdit::textChanged, this, [this, index] { onValueChanged(index); });
        widget = box;
        break;
    }
    case EditorKind::Code: {
        auto* list = new QComboBox(this);
        list->setMaxVisibleItems(kListRows);
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        for (const CodeRow& code : codes[e.column->codeTable].rows)
            list->addItem(QString::fromStdString(codes.shown(code)), code.value);
        if (isFlagsTable(m_desc.kind, e.column->codeTable))
            list->view()->setMinimumWidth(kFlagsListWidth);
        list->setCurrentIndex(-1);
        connect(list, &QComboBox::currentIndexChanged, this, [this, index] { onValueChanged(index); });
        widget = list;
        break;
    }
    case EditorKind::Check: {
        auto* box = new QCheckBox(this);
        box->setAutoFillBackground(true);
        connect(box, &QCheckBox::toggled, this, [this, index] { onValueChanged(index); });
        widget = box;
        break;
    }
    }
    widget->setObjectName(QString::fromLatin1(field.editor));
    if (field.widthChars > 0 && field.kind != EditorKind::Code) {
        // A text box is as wide as its field says: its own size hint (some 17 characters) would
        // leave the boxes that take the room of a line (comment, other attributes) too little.
        widget->setFixedWidth(field.widthChars * charWidth + 12);
        widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    } else if (field.widthChars > 0) {
        widget->setMinimumWidth(field.widthChars * charWidth + 12);
        widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    } else if (field.kind != EditorKind::Check) {
        widget->setMinimumWidth(12 * charWidth);
        widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    e.widget = widget;
    return widget;
}

QWidget* DetailPanel::editor(const char* name) const {
    for (const Editor& e : m_editors)
        if (qstrcmp(e.field->editor, name) == 0)
            return e.widget;
    return nullptr;
}

int DetailPanel::indexOf(const QObject* widget) const {
    for (int i = 0; i < m_editors.size(); ++i)
        if (m_editors[i].widget == widget)
            return i;
    return -1;
}

// ---- rows -----------------------------------------------------------------------------------

void DetailPanel::updateCodeNames() {
    if (m_namesLanguage == m_codes.language())
        return;
    m_namesLanguage = m_codes.language();
    for (Editor& e : m_editors) {
        if (e.field->kind != EditorKind::Code)
            continue;
        auto* list = static_cast<QComboBox*>(e.widget);
        const std::vector<CodeRow>& rows = m_codes[e.column->codeTable].rows;
        for (int i = 0; i < list->count() && size_t(i) < rows.size(); ++i)
            list->setItemText(i, QString::fromStdString(m_codes.shown(rows[size_t(i)])));
    }
}

template <typename Row> void DetailPanel::loadRow(const Row& row) {
    // The language may have changed since the lists were filled (the panel is closed then).
    updateCodeNames();
    m_loading = true;
    for (Editor& e : m_editors) {
        if (e.field->kind == EditorKind::Other) {
            auto* box = static_cast<QLineEdit*>(e.widget);
            const QString text = QString::fromStdString(otherAttributesText(row.extra));
            box->setMaxLength(std::max<int>(e.field->maxLength, static_cast<int>(text.size())));
            box->setText(text);
            continue;
        }
        const ColumnDesc& c = *e.column;
        switch (e.field->kind) {
        case EditorKind::Text: {
            // A text the file had longer than the field's limit is shown whole, so that saving
            // the row for another field does not cut it; typing stays within the limit.
            auto* box = static_cast<QLineEdit*>(e.widget);
            const QString text = QString::fromStdString(textOf(row, c));
            box->setMaxLength(std::max<int>(e.field->maxLength, static_cast<int>(text.size())));
            box->setText(text);
            break;
        }
        case EditorKind::Number:
            static_cast<QLineEdit*>(e.widget)->setText(
                row.ints.has(c.slot) ? QString::number(row.ints.get(c.slot)) : QString());
            break;
        case EditorKind::Code: {
            // A code the table does not name shows an empty list; it stays in the row untouched.
            auto* list = static_cast<QComboBox*>(e.widget);
            list->setCurrentIndex(row.ints.has(c.slot) ? list->findData(row.ints.get(c.slot)) : -1);
            break;
        }
        case EditorKind::Check:
            static_cast<QCheckBox*>(e.widget)->setChecked(row.ints.has(c.slot) && row.ints.get(c.slot) != 0);
            break;
        case EditorKind::Other:
            break;
        }
    }
    m_loading = false;
}

template <typename Row> void DetailPanel::storeRow(Row& row) {
    Row result = row;
    for (Editor& e : m_editors) {
        if (e.field->kind == EditorKind::Other) {
            storeOther(e, result.extra);
            continue;
        }
        const ColumnDesc& c = *e.column;
        switch (e.field->kind) {
        case EditorKind::Text:
            setTextOf(result, c, static_cast<QLineEdit*>(e.widget)->text().toStdString());
            break;
        case EditorKind::Number: {
            const std::string text = static_cast<QLineEdit*>(e.widget)->text().trimmed().toStdString();
            if (text.empty()) {
                result.ints.clear(c.slot);
                break;
            }
            try {
                result.ints.set(c.slot, parseInteger(text));
            } catch (const ConversionError&) {
                e.widget->setFocus(Qt::OtherFocusReason);
                const QString shown = caption(static_cast<int>(&e - m_editors.data()));
                // A satellite's position is a number too, but one with a unit and a sign rule
                // that "19.2E" does not follow: the message says how it is written.
                const bool position = m_desc.kind == Kind::Satellite && c.attribute &&
                                      std::string_view(c.attribute) == "position";
                throw ConversionError((position ? msg(Msg::msgErrPosition).arg(shown, fromStd(text))
                                                : numberMessage(shown, fromStd(text)))
                                          .toStdString());
            }
            break;
        }
        case EditorKind::Code: {
            const auto* list = static_cast<QComboBox*>(e.widget);
            if (list->currentIndex() >= 0)
                result.ints.set(c.slot, list->currentData().toInt());
            break;
        }
        case EditorKind::Check: {
            // A flag the row does not have stays absent while the box stays clear, so that a
            // cable network without "satfeed" does not gain one by being saved.
            const bool checked = static_cast<QCheckBox*>(e.widget)->isChecked();
            if (result.ints.has(c.slot) || checked)
                result.ints.set(c.slot, checked ? 1 : 0);
            break;
        }
        case EditorKind::Other:
            break;
        }
    }
    row = std::move(result);
}

template <typename Text> void DetailPanel::storeOther(Editor& e, Text& extra) {
    const std::string typed = static_cast<QLineEdit*>(e.widget)->text().toStdString();
    // Untouched pairs stay exactly as the file had them.
    if (typed == otherAttributesText(extra))
        return;
    const KindDesc& kind = kindDesc(m_desc.kind);
    std::string kept;
    OtherAttributesProblem problem;
    if (parseOtherAttributes(m_desc.transponders ? kind.transponder : kind.entry, typed, kept, problem)) {
        extra = std::move(kept);
        return;
    }
    e.widget->setFocus(Qt::OtherFocusReason);
    const Msg message = problem.reason == OtherAttributesProblem::Reason::HasAColumn
                            ? Msg::msgErrOtherAttrColumn
                        : problem.reason == OtherAttributesProblem::Reason::Twice ? Msg::msgErrOtherAttrTwice
                                                                                  : Msg::msgErrOtherAttr;
    throw ConversionError(msg(message).arg(fromStd(problem.part)).toStdString());
}

void DetailPanel::load(const EntryRow& row) {
    loadRow(row);
}
void DetailPanel::load(const TransponderRow& row) {
    loadRow(row);
}
void DetailPanel::store(EntryRow& row) {
    storeRow(row);
}
void DetailPanel::store(TransponderRow& row) {
    storeRow(row);
}

void DetailPanel::applyShorthand() {
    for (Editor& e : m_editors) {
        if (!e.field->shorthand)
            continue;
        auto* box = static_cast<QLineEdit*>(e.widget);
        int32_t typed = 0;
        try {
            typed = parseInteger(box->text().trimmed().toStdString());
        } catch (const ConversionError&) {
            continue; // the save reports it
        }
        const bool rate = e.column->attribute && std::string_view(e.column->attribute) == "symbol_rate";
        const std::optional<int32_t> meant =
            rate ? symbolRateShorthand(m_desc.kind, typed) : frequencyShorthand(m_desc.kind, typed);
        if (meant) {
            m_loading = true;
            box->setText(QString::number(*meant));
            m_loading = false;
        }
    }
    // The warning follows what the shorthand made of the value.
    if (!m_hint->isHidden())
        updateHint();
}

// ---- messages -------------------------------------------------------------------------------

QString DetailPanel::caption(int index) const {
    // Taken from the label on screen, so a message names the field as the user sees it.
    // simplified() joins a caption of two lines into one.
    return m_editors[index].label->text().simplified();
}

// "3000000000" is all digits but exceeds 2147483647 and gets the range message with both limits;
// "12a" gets the message that it is not a number.
QString DetailPanel::numberMessage(const QString& caption, const QString& text) {
    // Digits alone that do not fit 32 bits are a number all the same, only too large or too small.
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (digits.match(text).hasMatch())
        return msg(Msg::msgErrFieldRange)
            .arg(caption, text, QString::number(std::numeric_limits<int32_t>::min()),
                 QString::number(std::numeric_limits<int32_t>::max()));
    // Both arguments go in with one arg() call, so that a "%1" within the typed text is not taken
    // for a place marker.
    return msg(Msg::msgErrFieldNumber).arg(caption, text);
}

QString DetailPanel::describe(const TransponderRow& row, std::span<const int8_t> keySlots) const {
    QStringList parts;
    for (const int8_t slot : keySlots) {
        if (!row.ints.has(slot))
            continue;
        for (int i = 0; i < m_editors.size(); ++i) {
            const Editor& e = m_editors[i];
            const bool number = e.field->kind == EditorKind::Number;
            if ((!number && e.field->kind != EditorKind::Code) || e.column->slot != slot)
                continue;
            const int32_t value = row.ints.get(slot);
            QString shown;
            if (number)
                shown = e.column->grouped ? fromStd(groupedNumber(value)) : QString::number(value);
            else if (const std::string* name = m_codes.shownName(e.column->codeTable, value))
                shown = fromStd(*name);
            else
                shown = QString::number(value);
            parts << caption(i) + u' ' + shown;
            break;
        }
    }
    return parts.join(QStringLiteral(", "));
}

// ---- focus and colours ----------------------------------------------------------------------

void DetailPanel::focusStart() {
    if (QWidget* start = editor(m_desc.startEditor))
        start->setFocus(Qt::OtherFocusReason);
}

// The plain background of a text box: against the tooltip colour, which is itself a pale yellow on
// many desktops, the yellow of a changed field would hardly show.
QColor DetailPanel::normalColor() {
    return QGuiApplication::palette().color(QPalette::Base);
}

void DetailPanel::setHighlighted(Editor& e, bool on) {
    e.highlighted = on;
    const QColor color = on ? changedColor() : normalColor();
    const QPalette normal = QGuiApplication::palette();
    // Starting from the widget's own palette keeps the roles that are not set below.
    QPalette pal = e.widget->palette();
    // Text boxes paint Base, drop-down lists Button, the check box its Window.
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button, QPalette::Window})
        pal.setColor(role, color);
    // Dark text on the yellow, whatever the desktop's text colour (light on a dark desktop).
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        pal.setColor(role, on ? QColor(Qt::black) : normal.color(role));
    e.widget->setPalette(pal);
}

void DetailPanel::setAllNormal() {
    for (Editor& e : m_editors) {
        e.typed = false;
        setHighlighted(e, false);
    }
    clearHint();
}

// Only the colour is reset: the edited text and the typed mark remain, so the next change by the
// user colours the box again.
void DetailPanel::setNormalOnPageChange() {
    for (Editor& e : m_editors)
        if (e.field->normalOnPageChange)
            setHighlighted(e, false);
}

// A widget that is not an editor of this panel gives false.
bool DetailPanel::isHighlighted(const QWidget* editor) const {
    const int i = indexOf(editor);
    return i >= 0 && m_editors[i].highlighted;
}

bool DetailPanel::isTyped(const QWidget* editor) const {
    const int i = indexOf(editor);
    return i >= 0 && m_editors[i].typed;
}

// A drop-down list whose list is open has handed the focus to that list for the moment.
bool DetailPanel::hasFocus(const Editor& e) const {
    if (e.widget->hasFocus())
        return true;
    const auto* list = qobject_cast<const QComboBox*>(e.widget);
    return list && list->view()->isVisible();
}

// Only a change the user made turns an editor yellow: one while it has the focus, and for the
// frequency and rate boxes (whose text may be rewritten when they take the focus) one after a key.
void DetailPanel::onValueChanged(int index) {
    Editor& e = m_editors[index];
    if (m_loading || !hasFocus(e))
        return;
    if (e.field->typedFlag && !e.typed)
        return;
    setHighlighted(e, true);
    updateHint();
}

QString DetailPanel::hint() const {
    return m_hint->isHidden() ? QString() : m_hint->text();
}

void DetailPanel::clearHint() {
    m_hintEditor = -1;
    m_hint->clear();
    m_hint->hide();
}

// The rules of the check that look at the row alone, over what the editors hold; only values the
// user changed are spoken of (and what the receiver needs once anything was typed).
void DetailPanel::updateHint() {
    if (!m_desc.transponders)
        return;
    const KindDesc& kind = kindDesc(m_desc.kind);
    TransponderRow row;
    row.ints.set(kind.transponder.activeSlot, 1);
    bool anyChanged = false;
    for (const Editor& e : m_editors) {
        anyChanged = anyChanged || e.highlighted;
        // The other attributes have no column of their own.
        if (e.field->kind == EditorKind::Other)
            continue;
        const int slot = e.column->slot;
        if (e.field->kind == EditorKind::Number) {
            const std::string text = static_cast<QLineEdit*>(e.widget)->text().trimmed().toStdString();
            if (text.empty())
                continue;
            try {
                row.ints.set(slot, parseInteger(text));
            } catch (const ConversionError&) {
                clearHint(); // F2 names what is wrong with it
                return;
            }
        } else if (e.field->kind == EditorKind::Code) {
            const auto* list = static_cast<QComboBox*>(e.widget);
            if (list->currentIndex() >= 0)
                row.ints.set(slot, list->currentData().toInt());
        }
    }
    std::vector<Finding> found;
    checkTransponder(kind, EntryRow{}, row, found);
    const auto editorOf = [&](int slot) {
        for (int i = 0; i < m_editors.size(); ++i)
            if (m_editors[i].field->kind != EditorKind::Other && m_editors[i].column->slot == slot &&
                m_editors[i].field->kind != EditorKind::Text &&
                m_editors[i].column->type != ColumnType::Boolean)
                return i;
        return -1;
    };
    const Finding* shown = nullptr;
    int focused = -1;
    for (const Finding& f : found) {
        const int at = editorOf(f.slot);
        const bool spoken =
            (at >= 0 && m_editors[at].highlighted) || (anyChanged && f.rule == Rule::ReceiverSkips);
        if (!spoken)
            continue;
        if (!shown || (at >= 0 && hasFocus(m_editors[at]) && focused < 0)) {
            shown = &f;
            focused = at >= 0 && hasFocus(m_editors[at]) ? at : -1;
        }
    }
    if (!shown) {
        clearHint();
        return;
    }
    QString text = QString::fromStdString(findingMessage(kind, *shown, {}, false, &m_codes));
    m_hintEditor = -1;
    const int target = editorOf(shown->fix.slot);
    if (shown->fix.action == Fix::Action::SetValue && target >= 0 &&
        m_editors[target].field->kind == EditorKind::Number) {
        // Where the shorthand makes the same of it, Enter goes on to the next editor as always and
        // the shorthand writes the value on the way; otherwise Enter takes it in place.
        const bool rate = std::string_view(m_editors[target].column->attribute) == "symbol_rate";
        const std::optional<int32_t> shorthand =
            !m_editors[target].field->shorthand ? std::nullopt
            : rate ? symbolRateShorthand(m_desc.kind, row.ints.get(shown->fix.slot))
                   : frequencyShorthand(m_desc.kind, row.ints.get(shown->fix.slot));
        if (shorthand != shown->fix.value)
            m_hintEditor = target;
        m_hintValue = shown->fix.value;
        // The unit rules' own words already ask the question: the attribute alone goes in front.
        const bool unit = (shown->rule == Rule::FrequencyUnit && shown->variant == 0) ||
                          shown->rule == Rule::SymbolRateUnit;
        if (unit)
            text = fromStd(attributeName(kind, shown->slot));
        text += QString::fromLatin1(unit ? ": " : ". ") +
                QString::fromStdString(formatText(
                    Msg::msgChkDidYouMean,
                    {static_cast<QLineEdit*>(m_editors[target].widget)->text().trimmed().toStdString(),
                     valueText(kind, shown->fix.slot, shown->fix.value),
                     QKeySequence(Qt::Key_Enter).toString(QKeySequence::NativeText).toStdString()}));
    }
    m_hint->setText(text);
    m_hint->show();
}

bool DetailPanel::eventFilter(QObject* watched, QEvent* event) {
    const int index = indexOf(watched);
    if (index < 0)
        return QWidget::eventFilter(watched, event);
    Editor& e = m_editors[index];
    if (event->type() == QEvent::FocusOut && e.field->shorthand) {
        applyShorthand();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (e.field->typedFlag && key != Qt::Key_Tab && key != Qt::Key_Backtab && !isEnter(key))
            e.typed = true;
        if (isEnter(key) && index == m_hintEditor) {
            // The likely meaning the warning offers, taken with one key.
            m_loading = true;
            static_cast<QLineEdit*>(e.widget)->setText(QString::number(m_hintValue));
            m_loading = false;
            setHighlighted(e, true);
            updateHint();
            return true;
        }
        if (isEnter(key)) {
            m_editors[(index + 1) % m_editors.size()].widget->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (key == Qt::Key_Escape) {
            emit cancelRequested();
            return true;
        }
        if (key == Qt::Key_F2) {
            emit saveRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velmora
