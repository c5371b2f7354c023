#pragma once

#include "store/QuietXmlErrors.h"

#include <cstdint>
#include <libxml/parser.h>
#include <string>
#include <string_view>

struct _xmlTextReader;
struct _xmlDoc;
struct _xmlParserCtxt;

namespace velmora {

// The one way the program hands a file to libxml2, for the tuning files, the language file and
// Explanation.xml alike. Before libxml2 sees a byte, the file is checked: it must be a regular file
// (a pipe would block, a device like /dev/zero never ends), no larger than the caller's limit, not
// empty, not UTF-32, and it must not carry a document type declaration — none of these files has
// any use for one, and a DTD's entities are the way to blow a small file up to gigabytes or to
// make an attribute read differently from what the file shows. libxml2 stays quiet for as long as
// the input lives: its complaints reach the user only through our messages.
class XmlInput {
public:
    static constexpr uint64_t kNoLimit = 0;
    // No network, no complaints on stderr, true line numbers beyond 65535.
    static constexpr int kOptions =
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES;

    // Throws XmlSyntaxError with the problem and a text that names the file.
    explicit XmlInput(const std::string& path, uint64_t maxBytes = kNoLimit);
    ~XmlInput();
    XmlInput(const XmlInput&) = delete;
    XmlInput& operator=(const XmlInput&) = delete;

    // The first bytes of the file, enough for a byte-order mark and the XML declaration.
    const std::string& head() const { return m_head; }
    // A pull reader over the file, owned by the input; nullptr when libxml2 cannot make one.
    _xmlTextReader* reader();
    // Parses the file from its start with a SAX2 handler (initialized = XML_SAX2_MAGIC), in
    // pieces, to its end or until a handler stops the parser. `context` holds the parser context
    // while the parse runs, so that handlers can ask it for their line; errors reach the handler's
    // serror. Returns whether the parser found the file well-formed; throws XmlSyntaxError when
    // the file cannot be read.
    bool parse(xmlSAXHandler& sax, void* user, _xmlParserCtxt*& context);
    // The same over the file's bytes as readAll gave them.
    bool parse(xmlSAXHandler& sax, void* user, _xmlParserCtxt*& context, std::string_view bytes);
    // The whole file's bytes; throws XmlSyntaxError when it cannot be read.
    std::string readAll();
    // The whole document as a tree, or nullptr when it is not well-formed; the caller frees it.
    _xmlDoc* readDocument();

private:
    void checkProlog();
    // Feeds the parser the chunks next() hands over until it gives an empty one.
    template <typename Next> bool run(xmlSAXHandler& sax, void* user, _xmlParserCtxt*& context, Next next);

    QuietXmlErrors m_quiet;
    std::string m_path;
    std::string m_head;
    int m_fd = -1;
    _xmlTextReader* m_reader = nullptr;
};

} // namespace velmora
