/*
 * Stands in for the user interface during a language change and remembers what is written to it.
 * The setters turn their arguments into strings and hand them to record(), which adds to writes,
 * where order and repeats are kept, and replaces the entry in latest, which get() and written()
 * read. In the other direction, the const overrides at the end answer from fields a test can set
 * before the change.
 */
#pragma once

#include "lang/CaptionTargets.h"

#include <map>
#include <string>
#include <vector>

// Remembers every write of a language change, in order and as the latest value per target.
class RecordingTargets : public velmora::CaptionTargets {
public:
    struct Write {
        std::string what;   // "caption", "top", "notice", "panel", "column", "empty", "footer"
        std::string target; // object name, with "#n" for a panel or footer item
        std::string value;
    };

    std::vector<Write> writes;
    std::map<std::string, std::string> latest; // "what target" -> value
    // Paragraphs of the last notice as they came; the joined value in writes cannot show whether a
    // bar was part of a paragraph.
    std::vector<std::string> notice;

    int kind = 3;
    std::map<int, std::string> entryNames;
    std::string encoding = "UTF-8";

    // Answers "<unset>" for a target never written, which keeps it apart from one that was given
    // an empty text. Panels and footers need their number in the name, as in "dxsbMain#2".
    std::string get(const std::string& what, const std::string& target) const {
        const auto it = latest.find(what + " " + target);
        return it == latest.end() ? "<unset>" : it->second;
    }
    bool written(const std::string& what, const std::string& target) const {
        return latest.count(what + " " + target) != 0;
    }

    void setCaption(std::string_view target, const std::string& text) override {
        record("caption", std::string(target), text);
    }
    void setLabelTop(std::string_view label, int top) override {
        record("top", std::string(label), std::to_string(top));
    }
    void setNotice(std::string_view target, const std::vector<std::string>& paragraphs) override {
        notice = paragraphs;
        std::string joined;
        // A bar follows each paragraph, the last one too: "a" and "b" become "a|b|".
        for (const std::string& paragraph : paragraphs)
            joined += paragraph + "|";
        record("notice", std::string(target), joined);
    }
    void setPanelText(std::string_view bar, int panel, const std::string& text) override {
        record("panel", std::string(bar) + "#" + std::to_string(panel), text);
    }
    void setListColumnCaption(std::string_view box, const std::string& text) override {
        record("column", std::string(box), text);
    }
    void setEmptyGridText(std::string_view view, const std::string& text) override {
        record("empty", std::string(view), text);
    }
    void setFooterText(std::string_view view, int item, const std::string& text) override {
        record("footer", std::string(view) + "#" + std::to_string(item), text);
    }

    int tuningKind() const override { return kind; }
    // A number without an entry gives an empty name, not a failure.
    std::string currentEntryName(int k) const override {
        const auto it = entryNames.find(k);
        return it == entryNames.end() ? std::string() : it->second;
    }
    std::string textCode() const override { return encoding; }

private:
    void record(const std::string& what, const std::string& target, const std::string& value) {
        writes.push_back({what, target, value});
        // The key is built as in get() and written(), for example "caption itDoc"; the three must
        // stay alike or lookups find nothing.
        latest[what + " " + target] = value;
    }
};
