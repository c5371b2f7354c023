/*
 * Flattens a parsed XML document into sorted text lines, so that two documents can be compared as
 * plain strings. readAsReceiver takes the root's child elements as entries and their child
 * elements as transponders, with attribute names, order and defaults from the tables of the given
 * kind. Element names are not looked at, and attributes outside the tables leave no trace in the
 * result. commentWords parses the same way but walks the whole tree for comments. Both free the
 * document on return, so whatever they keep is copied into std::string first.
 */
#include "ReceiverModel.h"

#include <algorithm>
#include <cstdlib>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace velmora::test {
namespace {

struct Attribute {
    const char* name;
    long long fallback; // the receiver's value when the attribute is missing
    bool needed;        // the receiver skips a transponder without it
};

// Fills the fallback column of a needed attribute. It is not read there, because readAsReceiver
// rejects the transponder before it would get to the fallback.
constexpr long long kNeeded = 0;

// The receiver's defaults, attribute by attribute.
constexpr Attribute kSatellite[] = {
    {"frequency", kNeeded, true},
    {"symbol_rate", kNeeded, true},
    {"polarization", kNeeded, true},
    {"fec_inner", 0, false},
    {"system", 0, false},
    {"modulation", 1, false},
    {"inversion", 2, false},
    {"pilot", 2, false},
    {"rolloff", 0, false},
    {"is_id", -1, false},
    {"pls_mode", 1, false},
    {"pls_code", 0, false},
    {"t2mi_plp_id", -1, false},
    {"t2mi_pid", 4096, false},
};
// Defaults differ between kinds even for the same attribute: a missing modulation counts as 3 here
// but as 1 for satellite.
constexpr Attribute kCable[] = {
    {"frequency", kNeeded, true}, {"symbol_rate", kNeeded, true}, {"fec_inner", 0, false},
    {"modulation", 3, false},     {"system", 0, false},           {"inversion", 2, false},
};
constexpr Attribute kTerrestrial[] = {
    {"centre_frequency", kNeeded, true},
    {"bandwidth", 3, false},
    {"constellation", 3, false},
    {"system", -1, false},
    {"code_rate_hp", 5, false},
    {"code_rate_lp", 5, false},
    {"guard_interval", 4, false},
    {"transmission_mode", 2, false},
    {"hierarchy_information", 4, false},
    {"inversion", 2, false},
    {"plp_id", 0, false},
};
// With this table a transponder holding just frequency="057000" becomes "frequency=57000
// modulation=0 system=0 inversion=2 ", the same line as one that spells those values out.
constexpr Attribute kAtsc[] = {
    {"frequency", kNeeded, true},
    {"modulation", 0, false},
    {"system", 0, false},
    {"inversion", 2, false},
};

std::vector<Attribute> transponderAttributes(Kind kind) {
    switch (kind) {
    case Kind::Satellite:
        return {std::begin(kSatellite), std::end(kSatellite)};
    case Kind::Cable:
        return {std::begin(kCable), std::end(kCable)};
    case Kind::Terrestrial:
        return {std::begin(kTerrestrial), std::end(kTerrestrial)};
    case Kind::Atsc:
        return {std::begin(kAtsc), std::end(kAtsc)};
    }
    return {};
}

// Entry attributes with the receiver's values when missing ("" for texts).
std::vector<std::pair<const char*, const char*>> entryAttributes(Kind kind) {
    switch (kind) {
    case Kind::Satellite:
        return {{"name", ""}, {"flags", "0"}, {"position", "0"}};
    case Kind::Cable:
        return {{"name", ""}, {"flags", "0"}, {"satfeed", "false"}, {"countrycode", ""}};
    case Kind::Terrestrial:
        return {{"name", ""}, {"flags", "0"}, {"countrycode", ""}};
    case Kind::Atsc:
        return {{"name", ""}, {"flags", "0"}};
    }
    return {};
}

using Doc = std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)>;

Doc parse(const std::string& path) {
    // XML_PARSE_NONET keeps the parser off the network. The other two flags silence libxml2's own
    // messages, as the exception below reports the failure.
    Doc doc(xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
            xmlFreeDoc);
    if (!doc)
        throw std::runtime_error("not XML: " + path);
    return doc;
}

// The attribute's value, or nothing when it is missing or empty.
bool attribute(xmlNode* node, const char* name, std::string& value) {
    // xmlGetProp hands over a copy that the caller must release with xmlFree, so the text goes
    // into value before that.
    xmlChar* v = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!v)
        return false;
    value = reinterpret_cast<const char*>(v);
    xmlFree(v);
    // A present but empty attribute has already replaced value with "" here, although the result
    // is false.
    return !value.empty();
}

// Numbers as the receiver takes them: "051000" and "51000" tune the same.
std::string number(const std::string& text) {
    // Base 10 is fixed so that a leading zero does not mean octal. Text after the digits is
    // dropped, and text without digits gives 0.
    return std::to_string(std::strtoll(text.c_str(), nullptr, 10));
}

// "TRUE" gives "true" and "2" gives "true", while "0", "" and "yes" give "false", since other
// words count as the number 0.
std::string booleanText(const std::string& text) {
    std::string low = text;
    std::transform(low.begin(), low.end(), low.begin(), [](unsigned char c) { return std::tolower(c); });
    if (low == "true" || low == "false")
        return low;
    return std::strtoll(text.c_str(), nullptr, 10) != 0 ? "true" : "false";
}

void collectComments(xmlNode* node, std::vector<std::string>& words) {
    for (; node; node = node->next) {
        if (node->type == XML_COMMENT_NODE && node->content) {
            const std::string_view text(reinterpret_cast<const char*>(node->content));
            if (text.rfind(" This file was generated ", 0) == 0)
                continue;
            std::string word;
            for (char c : text) {
                // Bytes from 0x80 up belong to multi-byte UTF-8 characters and stay in the word.
                // "19.2E Astra" splits into "19", "2E" and "Astra".
                if (std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) {
                    word += c;
                } else if (!word.empty()) {
                    words.push_back(word);
                    word.clear();
                }
            }
            // A word that runs up to the end of the comment has no separator after it to store it.
            if (!word.empty())
                words.push_back(word);
        }
        collectComments(node->children, words);
    }
}

} // namespace

std::vector<ReceiverEntry> readAsReceiver(Kind kind, const std::string& path) {
    const Doc doc = parse(path);
    const std::vector<Attribute> attrs = transponderAttributes(kind);
    std::vector<ReceiverEntry> entries;
    xmlNode* root = xmlDocGetRootElement(doc.get());
    for (xmlNode* e = root ? root->children : nullptr; e; e = e->next) {
        if (e->type != XML_ELEMENT_NODE)
            continue;
        ReceiverEntry entry;
        for (const auto& [name, fallback] : entryAttributes(kind)) {
            std::string value = fallback;
            // The result can be ignored: an empty number or satfeed turns into "0" or "false"
            // below, just as its fallback does.
            attribute(e, name, value);
            if (std::string_view(name) == "flags" || std::string_view(name) == "position")
                value = number(value);
            else if (std::string_view(name) == "satfeed")
                value = booleanText(value);
            entry.attributes += std::string(name) + "=" + value + " ";
        }
        for (xmlNode* t = e->children; t; t = t->next) {
            if (t->type != XML_ELEMENT_NODE)
                continue;
            std::string line;
            bool accepted = true;
            for (const Attribute& a : attrs) {
                std::string value;
                if (attribute(t, a.name, value))
                    value = number(value);
                else if (a.needed)
                    accepted = false;
                else
                    value = std::to_string(a.fallback);
                line += std::string(a.name) + "=" + value + " ";
            }
            // The line of a rejected transponder is dropped whole, but its entry stays, even with
            // no transponders left.
            if (accepted)
                entry.transponders.push_back(line);
        }
        // Text order is enough here, as it only has to be the same for both files. Duplicates are
        // kept, so a repeated transponder still shows as a difference.
        std::sort(entry.transponders.begin(), entry.transponders.end());
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::vector<std::string> commentWords(const std::string& path) {
    const Doc doc = parse(path);
    std::vector<std::string> words;
    // Starting at the document's children instead of the root element also reaches comments before
    // and after the root.
    collectComments(doc->children, words);
    return words;
}

} // namespace velmora::test
