#pragma once

#include "store/FileSource.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Integer columns live in fixed slots with a bit per slot telling whether the column holds a value.
// Texts count as absent when empty. The largest kind (satellite transponders) uses 17 slots.
constexpr int kMaxTransponderSlots = 17;
constexpr int kMaxEntryIntSlots = 2;
constexpr int kMaxEntryTextSlots = 2;
// Whether a slot holds a value is one bit of a 32-bit mask.
static_assert(kMaxTransponderSlots <= 32 && kMaxEntryIntSlots <= 32);

template <int N> struct IntSlots {
    uint32_t present = 0;
    int32_t v[N] = {};

    bool has(int slot) const { return (present >> slot) & 1u; }
    int32_t get(int slot) const { return v[slot]; }
    // The value as the file writes an always-written column: 0 when absent.
    int32_t valueOrZero(int slot) const { return has(slot) ? v[slot] : 0; }
    void set(int slot, int32_t value) {
        v[slot] = value;
        present |= 1u << slot;
    }
    void clear(int slot) {
        v[slot] = 0;
        present &= ~(1u << slot);
    }
};

// Memory a string holds beside itself: short texts live inside the string object.
inline size_t heapBytesOf(const std::string& text) {
    return text.capacity() > 15 ? text.capacity() + 1 : 0;
}

// A text that most rows leave empty: one pointer in the row, and no memory at all while it is
// empty. It reads as a std::string; edit() hands out the string to change it in place. A
// transponder row is a third smaller with its two texts held this way, which is what every move
// of a row costs (a paste into a large entry moves every row behind the pasted ones).
class RareText {
public:
    RareText() = default;
    RareText(std::string_view text) { assign(text); }
    RareText(const char* text) { assign(text); }
    RareText(const RareText& other) { assign(other.view()); }
    RareText(RareText&&) noexcept = default;
    RareText& operator=(const RareText& other) {
        if (this != &other)
            assign(other.view());
        return *this;
    }
    RareText& operator=(RareText&&) noexcept = default;
    RareText& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    RareText& operator=(const char* text) {
        assign(text);
        return *this;
    }
    RareText& operator=(std::string&& text) {
        if (text.empty())
            m_text.reset();
        else if (m_text)
            *m_text = std::move(text);
        else
            m_text = std::make_unique<std::string>(std::move(text));
        return *this;
    }

    const std::string& str() const { return m_text ? *m_text : emptyText(); }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return view(); }
    std::string_view view() const { return m_text ? std::string_view(*m_text) : std::string_view(); }
    bool empty() const { return !m_text || m_text->empty(); }
    size_t size() const { return m_text ? m_text->size() : 0; }
    size_t find(std::string_view part, size_t from = 0) const { return view().find(part, from); }
    // The string itself, made when the text was empty.
    std::string& edit() {
        if (!m_text)
            m_text = std::make_unique<std::string>();
        return *m_text;
    }
    RareText& operator+=(std::string_view text) {
        edit() += text;
        return *this;
    }
    RareText& operator+=(char c) {
        edit() += c;
        return *this;
    }
    // Memory the text holds besides the row.
    size_t heapBytes() const { return m_text ? sizeof(std::string) + heapBytesOf(*m_text) : 0; }

    friend bool operator==(const RareText& a, const RareText& b) { return a.view() == b.view(); }
    friend bool operator==(const RareText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const RareText& a, const char* b) { return a.view() == b; }
    friend std::ostream& operator<<(std::ostream& out, const RareText& text) { return out << text.view(); }

private:
    void assign(std::string_view text) {
        if (text.empty())
            m_text.reset();
        else if (m_text)
            m_text->assign(text);
        else
            m_text = std::make_unique<std::string>(text);
    }
    static const std::string& emptyText() {
        static const std::string empty;
        return empty;
    }

    std::unique_ptr<std::string> m_text;
};

struct TransponderRow {
    int32_t id = 0;
    // The row's place among the rows its entry read from the file (EntrySource::rows), from 1; 0
    // for a row that did not come from the file. It takes room the row's alignment leaves free.
    uint32_t origin = 0;
    IntSlots<kMaxTransponderSlots> ints;
    RareText comment;
    // Attributes of the file that the program has no column for, kept as written
    // (' name="value"' pairs, already escaped) so that a save does not drop them.
    RareText extra;
};

struct EntryRow {
    int32_t id = 0;
    int32_t count = 0;
    // Whether the transponders are in the kind's order: 1 yes, 0 no, -1 not known. The tables keep
    // it (every paste asks, and looking at a long list costs more than the paste); code that
    // changes a transponder's key in place calls forgetOrder.
    int8_t transponderOrder = -1;
    void forgetOrder() { transponderOrder = -1; }
    IntSlots<kMaxEntryIntSlots> ints;
    std::string texts[kMaxEntryTextSlots];
    std::string comment;
    std::string extra; // unknown attributes, as for transponders
    // What stood in the file right before the entry (comments, elements of no entry), as written:
    // it belongs to the entry that follows it and goes wherever sorting puts the entry.
    std::vector<std::string> before;
    // Elements inside the entry that are no transponders, as written; they stay inside the entry.
    std::vector<std::string> inner;
    std::vector<TransponderRow> transponders;
    // Where the entry and its transponders stood in the kind's file.
    EntrySource source;
};

// The fields of an entry without its transponders and what the file had around and inside it (a
// copy of those would cost as much as the entry).
inline EntryRow entryFields(const EntryRow& entry) {
    EntryRow row;
    row.id = entry.id;
    row.count = entry.count;
    row.ints = entry.ints;
    for (int i = 0; i < kMaxEntryTextSlots; ++i)
        row.texts[i] = entry.texts[i];
    row.comment = entry.comment;
    row.extra = entry.extra;
    return row;
}

} // namespace velmora
