#pragma once

#include "exchange/ReceiverTuners.h"
#include "exchange/SatelliteFilter.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;

namespace velmora {

// "Select satellites": the satellites the receiver's tuners are set up for (from its settings
// file), a range of positions and the bands C, Ku and Ka; Select accepts with the filter made of
// what is ticked. "Settings file..." asks the caller for another settings file (readSettings),
// which returns the tuners' satellites or nothing when none was read.
class DishDialog : public QDialog {
    Q_OBJECT
public:
    using SettingsReader = std::function<std::optional<TunerSatellites>()>;

    DishDialog(std::optional<TunerSatellites> tuners, SettingsReader readSettings, QWidget* parent);

    SatelliteFilter filter() const;
    // Whether the filter asks for the tuners' satellites and a tuner reaches every one.
    bool everySatellite() const;

private:
    void showTuners();

    std::optional<TunerSatellites> m_tuners;
    QCheckBox* m_receiver;
    QLabel* m_found;
    QCheckBox* m_range;
    QDoubleSpinBox* m_from;
    QDoubleSpinBox* m_to;
    QCheckBox* m_bands[3];
};

} // namespace velmora
