#include "store/KindDetect.h"

#include "base/Errors.h"
#include "base/StopRequest.h"
#include "store/XmlInput.h"

#include <cstring>
#include <libxml/xmlreader.h>
#include <memory>
#include <optional>
#include <vector>

namespace velmora {
namespace {

void keepFirstError(void* arg, xmlErrorPtr error) {
    auto* text = static_cast<std::string*>(arg);
    // Warnings are passed over, and later errors do not replace the first. The text must never
    // stay empty here, because an empty string means that no error has happened.
    if (error && error->level >= XML_ERR_ERROR && text->empty()) {
        *text = error->message ? error->message : "error";
        // libxml2 ends its messages with a line break; the text goes inside a sentence.
        while (!text->empty() && (text->back() == '\n' || text->back() == ' '))
            text->pop_back();
        if (text->empty())
            *text = "error";
        // Some messages run over two lines; a message of ours is one.
        for (char& c : *text)
            if (c == '\n')
                c = ' ';
    }
}

} // namespace

Detection detectKind(const std::string& path) {
    Detection d;
    std::unique_ptr<XmlInput> input;
    try {
        input = std::make_unique<XmlInput>(path);
    } catch (const XmlSyntaxError& e) {
        d.detail = e.what();
        d.problem = e.problem();
        d.refusal = e;
        return d;
    }
    xmlTextReaderPtr reader = input->reader();
    if (!reader) {
        d.detail = "cannot open " + path;
        return d;
    }
    std::string error;
    xmlTextReaderSetStructuredErrorHandler(reader, keepFirstError, &error);

    auto next = [&]() -> int {
        int rc;
        while ((rc = xmlTextReaderRead(reader)) == 1) {
            const int type = xmlTextReaderNodeType(reader);
            if (type != XML_READER_TYPE_WHITESPACE && type != XML_READER_TYPE_SIGNIFICANT_WHITESPACE)
                return type;
        }
        return rc < 0 || !error.empty() ? -1 : 0;
    };

    int type;
    while ((type = next()) > 0 && type != XML_READER_TYPE_ELEMENT) {
    }
    if (input->stopped())
        throw Stopped();
    if (input->breach()) {
        const XmlSyntaxError refusal = input->refusal();
        d.detail = refusal.what();
        d.problem = refusal.problem();
        d.refusal = refusal;
        return d;
    }
    if (type <= 0 || !error.empty()) {
        d.detail = error.empty() ? "no root element" : error;
        return d;
    }
    const std::string root = reinterpret_cast<const char*>(xmlTextReaderConstName(reader));
    d.status = Detection::UnknownRoot;
    // The kinds with this root element; kinds that share one ("locations") are told apart by the
    // element of their first entry.
    std::vector<Kind> byRoot;
    for (Kind kind : kAllKinds)
        if (root == kindDesc(kind).rootElement)
            byRoot.push_back(kind);
    if (byRoot.size() == 1) {
        d.status = Detection::Found;
        d.kind = byRoot.front();
    } else if (!byRoot.empty() && !xmlTextReaderIsEmptyElement(reader)) {
        // Kinds that share the root are told apart by their entries themselves: comments, white
        // space, processing instructions and elements of other names are passed over, and an
        // empty element of an entry's name (no attributes, no content) counts only when nothing
        // better follows.
        std::optional<Kind> weak;
        int rc = xmlTextReaderRead(reader);
        while (rc == 1 && error.empty() && xmlTextReaderDepth(reader) >= 1) {
            if (xmlTextReaderDepth(reader) == 1 && xmlTextReaderNodeType(reader) == XML_READER_TYPE_ELEMENT) {
                const char* child = reinterpret_cast<const char*>(xmlTextReaderConstName(reader));
                for (Kind kind : byRoot) {
                    if (std::strcmp(child, kindDesc(kind).entry.element) != 0)
                        continue;
                    if (!xmlTextReaderIsEmptyElement(reader) || xmlTextReaderHasAttributes(reader) == 1) {
                        d.status = Detection::Found;
                        d.kind = kind;
                        return d;
                    }
                    if (!weak)
                        weak = kind;
                }
            }
            rc = xmlTextReaderNext(reader);
        }
        if (input->stopped())
            throw Stopped();
        if (rc < 0 || !error.empty()) {
            d.status = Detection::NotXml;
            d.detail = error.empty() ? "read error" : error;
            if (input->breach()) {
                d.refusal = input->refusal();
                d.detail = d.refusal->what();
                d.problem = d.refusal->problem();
            }
        } else if (weak) {
            d.status = Detection::Found;
            d.kind = *weak;
        }
    }
    return d;
}

} // namespace velmora
