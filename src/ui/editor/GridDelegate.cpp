/*
 * Paints the cells of a grid and keeps laid-out texts for reuse. paint() fills a copy of the
 * option through initStyleOption(), where the base class calls displayText() and so oneLine(). The
 * cell then goes to paintCheckCell() if it has a check box, otherwise to paintTextCell(), and to
 * the style if that declines. The kept lines in m_lines all belong to the one font in m_linesFont.
 */
#include "ui/editor/GridDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QTextOption>

namespace velmora {
namespace {

// Enough for every text of a few screens of cells (a screen shows a few hundred cells, most of them
// with texts that other cells show too); the kept lines all go when there are more.
constexpr size_t kMaxKeptLines = 1024;

QStyle* styleOf(const QStyleOptionViewItem& option) {
    return option.widget ? option.widget->style() : QApplication::style();
}

} // namespace

// "\n Hello \nWorld" gives "Hello…", and so does "Hello\n", though nothing follows it. A text
// without a line break comes back untrimmed.
QString GridDelegate::oneLine(const QString& text) {
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    // "\r\n" is tried first, so that the pair counts as one break and not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineBreak);
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty())
            return line.trimmed() + QStringLiteral("…");
    // Reached when each line is blank: the cell still shows that it holds something.
    return QStringLiteral("…");
}

// Only strings are cut to one line; numbers and other types keep the base class's formatting for
// the locale.
QString GridDelegate::displayText(const QVariant& value, const QLocale& locale) const {
    if (value.typeId() == QMetaType::QString)
        return oneLine(value.toString());
    return QStyledItemDelegate::displayText(value, locale);
}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~QStyle::State_HasFocus;
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // This test comes first, so a text that accompanies a check box is not drawn.
    if (opt.features & QStyleOptionViewItem::HasCheckIndicator) {
        paintCheckCell(painter, opt);
        return;
    }
    // paintTextCell() returns false only before it has drawn anything, so the style starts on an
    // untouched cell.
    if (!paintTextCell(painter, opt))
        styleOf(opt)->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
}

// The pointer belongs to m_lines and may dangle after the next call, which can clear the map: draw
// with it at once.
const QTextLayout* GridDelegate::laidOutLine(const QStyleOptionViewItem& option, int width) const {
    // The font is not part of LineKey, so lines laid out in another font have to go before the
    // lookup.
    if (!(option.font == m_linesFont)) {
        m_lines.clear();
        m_linesFont = option.font;
    }
    const Qt::Alignment alignment = QStyle::visualAlignment(option.direction, option.displayAlignment);
    LineKey key{option.text, width, static_cast<int>(alignment)};
    // A hit may hold null: the text is already known not to fit this width and is not measured
    // again.
    if (auto it = m_lines.find(key); it != m_lines.end())
        return it->second.get();
    if (m_lines.size() >= kMaxKeptLines)
        m_lines.clear();
    // As the common style lays out a cell's line: no wrapping, the cell's width and alignment.
    auto layout = std::make_unique<QTextLayout>(option.text, option.font);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(option.direction);
    textOption.setAlignment(alignment);
    layout->setTextOption(textOption);
    // Without this a layout throws its shaped glyphs away and shapes the text again on every draw.
    layout->setCacheEnabled(true);
    layout->beginLayout();
    int lines = 0;
    // ManualWrap still breaks at a line separator character inside the text, so more than one line
    // can come out. They may all sit at (0, 0), as such a layout is dropped below.
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
        ++lines;
    }
    layout->endLayout();
    // A text 93.5 pixels wide in a width of 80 is stored as null, which sends the cell to the
    // style to be shortened.
    if (lines != 1 || layout->lineAt(0).naturalTextWidth() > width)
        layout.reset();
    return m_lines.emplace(std::move(key), std::move(layout)).first->second.get();
}

bool GridDelegate::paintTextCell(QPainter* painter, const QStyleOptionViewItem& opt) const {
    constexpr auto styleOnly = QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText;
    if ((opt.features & styleOnly) || opt.direction != Qt::LeftToRight || (opt.state & QStyle::State_Editing))
        return false;
    QStyle* style = styleOf(opt);
    // The text is inset on both sides: with a style margin of 2, a cell 100 wide leaves 100 - 2 *
    // 3 = 94 for the line.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
    const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
    const QTextLayout* line = nullptr;
    if (!opt.text.isEmpty()) {
        line = laidOutLine(opt, textRect.width());
        if (!line)
            return false;
    }
    // From here on the method has to return true, or the style would paint the cell a second time.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, opt.widget);
    if (!line)
        return true;
    QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
        group = QPalette::Inactive;
    painter->save();
    painter->setClipRect(opt.rect);
    painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                  : QPalette::Text));
    // Only the top of this rectangle is used. The horizontal alignment is already in the layout,
    // which spans the whole text width.
    const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment,
                                             line->boundingRect().size().toSize(), textRect);
    line->draw(painter, QPointF(textRect.x(), placed.top()));
    painter->restore();
    return true;
}

void GridDelegate::paintCheckCell(QPainter* painter, const QStyleOptionViewItem& opt) const {
    const QWidget* widget = opt.widget;
    QStyle* style = styleOf(opt);
    // Background and selection first, then the indicator alone in the middle of the cell.
    QStyleOptionViewItem background = opt;
    background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    background.text.clear();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);

    QStyleOptionViewItem indicator = opt;
    // Only the size is taken from the style; its position is replaced by the cell's centre.
    const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
    indicator.rect = QRect(QPoint(0, 0), box.size());
    indicator.rect.moveCenter(opt.rect.center());
    // The old state bits go first, so that exactly one is set. A partially checked value is drawn
    // as unchecked.
    indicator.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
    indicator.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &indicator, painter, widget);
}

} // namespace velmora
