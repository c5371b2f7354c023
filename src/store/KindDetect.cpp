#include "store/KindDetect.h"

#include <cstring>
#include <libxml/xmlreader.h>
#include <memory>

namespace velmora {
namespace {

void keepFirstError(void* arg, xmlErrorPtr error) {
    auto* text = static_cast<std::string*>(arg);
    if (error && error->level >= XML_ERR_ERROR && text->empty()) {
        *text = error->message ? error->message : "error";
        // libxml2 ends its messages with a line break; the text goes inside a sentence.
        while (!text->empty() && (text->back() == '\n' || text->back() == ' '))
            text->pop_back();
        if (text->empty())
            *text = "error";
    }
}

}  // namespace

Detection detectKind(const std::string& path) {
    Detection d;
    std::unique_ptr<xmlTextReader, void (*)(xmlTextReaderPtr)> reader(
        xmlReaderForFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR),
        xmlFreeTextReader);
    if (!reader) {
        d.detail = "cannot open " + path;
        return d;
    }
    std::string error;
    xmlTextReaderSetStructuredErrorHandler(reader.get(), keepFirstError, &error);

    auto next = [&]() -> int {
        int rc;
        while ((rc = xmlTextReaderRead(reader.get())) == 1) {
            const int type = xmlTextReaderNodeType(reader.get());
            if (type != XML_READER_TYPE_WHITESPACE && type != XML_READER_TYPE_SIGNIFICANT_WHITESPACE)
                return type;
        }
        return rc < 0 || !error.empty() ? -1 : 0;
    };

    int type;
    while ((type = next()) > 0 && type != XML_READER_TYPE_ELEMENT) {
    }
    if (type <= 0 || !error.empty()) {
        d.detail = error.empty() ? "no root element" : error;
        return d;
    }
    const std::string root = reinterpret_cast<const char*>(xmlTextReaderConstName(reader.get()));
    d.status = Detection::UnknownRoot;
    if (root == "cables") {
        d.status = Detection::Found;
        d.kind = Kind::Cable;
    } else if (root == "satellites") {
        d.status = Detection::Found;
        d.kind = Kind::Satellite;
    } else if (root == "locations" && !xmlTextReaderIsEmptyElement(reader.get())) {
        type = next();
        if (type < 0) {
            d.status = Detection::NotXml;
            d.detail = error;
        } else if (type > 0 && xmlTextReaderDepth(reader.get()) == 1) {
            const char* child = reinterpret_cast<const char*>(xmlTextReaderConstName(reader.get()));
            if (std::strcmp(child, "atsc") == 0) {
                d.status = Detection::Found;
                d.kind = Kind::Atsc;
            } else if (std::strcmp(child, "terrestrial") == 0) {
                d.status = Detection::Found;
                d.kind = Kind::Terrestrial;
            }
        }
    }
    return d;
}

}  // namespace velmora
