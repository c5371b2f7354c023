#pragma once

#include "store/Rows.h"
#include "ui/editor/RowCommands.h"

#include <cstdint>

namespace velmora {

// The commands of a kind's transponder page: save (F2), change (F5), delete the selected
// transponders (F8), insert (F9), cancel (Esc) and back to the delivery entries (Left arrow).
// Change and insert work on a copy of the transponder; save puts it under its entry at its sorted
// place (a satellite transponder equal to one already there is refused and the panel stays open)
// and recounts the entry's transponders. The frequency of the transponder being changed, added or
// saved is remembered, and save and cancel bring the cursor back to the first transponder that has
// it. Each kind remembers its own frequency.
class TransponderCommands : public RowCommands<TransponderRow> {
    Q_OBJECT
public:
    TransponderCommands(ListEditing& editing, Kind kind);

    int32_t rememberedFrequency() const { return m_rememberedFrequency; }

protected:
    void save() override;
    void change() override;
    void remove() override;
    void add() override;
    void cancel() override;
    void arrow() override;
    // Space: the active flag of every selected transponder turned over, as one step.
    bool space() override;

private:
    // Puts the transponder cursor on the first transponder with the remembered frequency; where
    // none has it, the cursor stays.
    void returnToRememberedFrequency();

    int32_t m_entryId = 0; // the entry the transponder belongs to
    int32_t m_rememberedFrequency = 0;
};

} // namespace velmora
