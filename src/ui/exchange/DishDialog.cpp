/*
 * Collects the criteria for picking satellites and turns the ticked ones into a SatelliteFilter.
 * The tuners' satellites arrive through the constructor or later through the settings button;
 * m_tuners holds them, and showTuners() brings the label and the receiver box into line with them.
 * Nothing is gathered while the user edits: filter() and everySatellite() read the widgets when
 * called, so the dialog must still exist then. A caller needs both answers, because a tuner that
 * reaches every satellite is reported by everySatellite() and not by the filter's positions.
 */
#include "ui/exchange/DishDialog.h"

#include "exchange/IniListReader.h"
#include "lang/Catalogue.h"
#include "ui/editor/UiText.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace velmora {

DishDialog::DishDialog(std::optional<TunerSatellites> tuners, SettingsReader readSettings, QWidget* parent)
    : QDialog(parent), m_tuners(std::move(tuners)) {
    setObjectName(QStringLiteral("dlgDish"));
    setWindowTitle(msg(Msg::dlgDishCaption));

    m_receiver = new QCheckBox(msg(Msg::dlgDishReceiver));
    m_receiver->setObjectName(QStringLiteral("cbDishReceiver"));
    auto* settings = new QPushButton(msg(Msg::dlgDishSettings));
    settings->setObjectName(QStringLiteral("btDishSettings"));
    m_found = new QLabel;
    m_found->setObjectName(QStringLiteral("lbDishFound"));
    m_found->setWordWrap(true);

    m_range = new QCheckBox(msg(Msg::dlgDishRange));
    m_range->setObjectName(QStringLiteral("cbDishRange"));
    auto spin = [](const char* name, double value) {
        auto* box = new QDoubleSpinBox;
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(-180.0, 180.0);
        box->setDecimals(1);
        box->setSingleStep(0.5);
        box->setSuffix(QStringLiteral("\u00B0"));
        box->setValue(value);
        return box;
    };
    m_from = spin("sbDishFrom", -30.0);
    m_to = spin("sbDishTo", 45.0);
    auto* to = new QLabel(msg(Msg::dlgDishTo));

    auto* bandsLabel = new QLabel(msg(Msg::dlgDishBands));
    const char* bandNames[] = {"C", "Ku", "Ka"};
    const char* bandObjects[] = {"cbDishC", "cbDishKu", "cbDishKa"};
    auto* bands = new QHBoxLayout;
    bands->addWidget(bandsLabel);
    for (int i = 0; i < 3; ++i) {
        m_bands[i] = new QCheckBox(QString::fromLatin1(bandNames[i]));
        m_bands[i]->setObjectName(QString::fromLatin1(bandObjects[i]));
        bands->addWidget(m_bands[i]);
    }
    bands->addStretch();

    auto* select = new QPushButton(msg(Msg::dlgDishSelect));
    select->setObjectName(QStringLiteral("btDishSelect"));
    select->setDefault(true);
    auto* cancel = new QPushButton(msg(Msg::dlgImpCancel));
    cancel->setObjectName(QStringLiteral("btDishCancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(m_receiver, 0, 0, 1, 3);
    grid->addWidget(settings, 0, 3);
    grid->addWidget(m_found, 1, 0, 1, 4);
    grid->addWidget(m_range, 2, 0);
    grid->addWidget(m_from, 2, 1);
    grid->addWidget(to, 2, 2);
    grid->addWidget(m_to, 2, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(select);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(bands);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(settings, &QPushButton::clicked, this, [this, readSettings] {
        // When nothing was read, the earlier tuners and the tick stay as they were. When something
        // was read, m_tuners must be set before showTuners(), which works from it alone.
        if (auto read = readSettings()) {
            m_tuners = std::move(read);
            m_receiver->setChecked(true);
            showTuners();
        }
    });
    connect(m_range, &QCheckBox::toggled, m_from, &QWidget::setEnabled);
    connect(m_range, &QCheckBox::toggled, m_to, &QWidget::setEnabled);
    // toggled fires only on a change, and the range box starts unticked, so the starting state of
    // the two spin boxes is set by hand.
    m_from->setEnabled(false);
    m_to->setEnabled(false);
    connect(select, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_receiver->setChecked(m_tuners.has_value());
    showTuners();
}

void DishDialog::showTuners() {
    m_receiver->setEnabled(m_tuners.has_value());
    if (!m_tuners) {
        m_found->setText(msg(Msg::dlgDishNoSettings));
        return;
    }
    // "Every satellite" comes first if it applies, then the single positions; tuners that yield
    // neither show as "-".
    QStringList positions;
    if (m_tuners->everySatellite)
        positions << msg(Msg::dlgDishEvery);
    for (int32_t p : m_tuners->positions)
        positions << QString::fromStdString(positionText(p));
    m_found->setText(QString::fromStdString(formatText(
        Msg::dlgDishFound,
        {positions.isEmpty() ? std::string("-") : positions.join(QStringLiteral(", ")).toStdString()})));
}

SatelliteFilter DishDialog::filter() const {
    SatelliteFilter f;
    // The list stays unset when the box is unticked or a tuner reaches every satellite. Unset
    // differs from set but empty: ExchangeCommands::openDish shows a message of its own for an
    // empty list.
    if (m_receiver->isChecked() && m_tuners && !m_tuners->everySatellite)
        f.positions = m_tuners->positions;
    if (m_range->isChecked()) {
        // The filter counts in tenths of a degree: -30.0 becomes -300 and 19.2 becomes 192.
        // Rounding matters, as a plain cast would cut a product just below 192 down to 191.
        f.from = int32_t(std::lround(m_from->value() * 10));
        f.to = int32_t(std::lround(m_to->value() * 10));
    }
    // The order must match bandNames in the constructor, because the index is the only link
    // between a check box and its band. With no box ticked the set stays empty.
    const Band bands[] = {Band::C, Band::Ku, Band::Ka};
    for (int i = 0; i < 3; ++i)
        if (m_bands[i]->isChecked())
            f.bands.insert(bands[i]);
    return f;
}

bool DishDialog::everySatellite() const {
    return m_receiver->isChecked() && m_tuners && m_tuners->everySatellite;
}

} // namespace velmora
