#pragma once

#include "store/Rows.h"
#include "ui/editor/DetailCommands.h"

#include <cstdint>

namespace velmora {

// The commands of a kind's transponder page: save (F2), change (F5), delete the selected
// transponders (F8), insert (F9), cancel (Esc) and back to the delivery entries (Left arrow).
// Change and insert work on a copy of the transponder; save puts it under its entry at its sorted
// place (a satellite transponder equal to one already there is refused and the panel stays open)
// and recounts the entry's transponders. The frequency of the transponder being changed, added or
// saved is remembered, and save and cancel bring the cursor back to the first transponder that has
// it. Each kind remembers its own frequency.
class TransponderCommands : public DetailCommands {
    Q_OBJECT
public:
    TransponderCommands(ListEditing& editing, Kind kind);

    bool isInserting() const { return isOpen() && m_inserting; }
    const TransponderRow& workingRow() const { return m_row; }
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

    TransponderRow m_row;
    int32_t m_entryId = 0; // the entry the transponder belongs to
    bool m_inserting = false;
    int32_t m_rememberedFrequency = 0;
};

} // namespace velmora
