#pragma once

#include "store/QuietXmlErrors.h"
#include "store/XmlShapeGuard.h"

#include <cstdint>
#include <libxml/parser.h>
#include <optional>
#include <string>
#include <sys/types.h>

struct _xmlTextReader;
struct _xmlDoc;
struct _xmlParserCtxt;

namespace velmora {

// The one way the program hands a file to libxml2, for the tuning files, the language file and
// Explanation.xml alike. Before libxml2 sees a byte, the file is checked: it must be a regular file
// (a pipe would block, a device like /dev/zero never ends), no larger than the caller's limit, not
// empty, not UTF-32, and it must not carry a document type declaration — none of these files has
// any use for one, and a DTD's entities are the way to blow a small file up to gigabytes or to
// make an attribute read differently from what the file shows. While it is read, every byte passes
// XmlShapeGuard before libxml2 gets it, and the reading stops when a stop is requested
// (StopRequest). libxml2 stays quiet for as long as the input lives: its complaints reach the user
// only through our messages.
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
    // A pull reader over the file, owned by the input; nullptr when libxml2 cannot make one. When
    // the reader fails, breach() tells whether it was the guard that cut the file off.
    _xmlTextReader* reader();
    // Parses the file from its start with a SAX2 handler (initialized = XML_SAX2_MAGIC), in
    // pieces, to its end or until a handler stops the parser. `context` holds the parser context
    // while the parse runs, so that handlers can ask it for their line; errors reach the handler's
    // serror. Returns whether the parser found the file well-formed; throws XmlSyntaxError when
    // the file cannot be read or passes a bound of XmlShapeGuard (before libxml2 sees the bytes
    // that pass it), Stopped when a stop is requested.
    // With keep, every byte handed to libxml2 is appended to it as well (the reader keeps the
    // file's text for the save).
    bool parse(xmlSAXHandler& sax, void* user, _xmlParserCtxt*& context, std::string* keep = nullptr);
    // The whole file's bytes, read past no guard (for decoding before the parse, which guards);
    // throws XmlSyntaxError when it cannot be read.
    std::string readAll();
    // The size of the file when it was opened.
    uint64_t size() const { return m_size; }
    // The whole document as a tree, or nullptr when it is not well-formed; the caller frees it.
    // Throws XmlSyntaxError when the file passes a bound of XmlShapeGuard.
    _xmlDoc* readDocument();
    // After readDocument gave nullptr: the line of the first fault.
    long errorLine() const { return m_errorLine; }

    // The bound the file passed while it was read, if it did, and the refusal that names it.
    const std::optional<XmlShapeGuard::Breach>& breach() const { return m_breach; }
    XmlSyntaxError refusal() const;
    // Bytes handed to libxml2 so far (the prolog check not counted), and bytes the guard looked at.
    uint64_t bytesParsed() const { return m_parsed; }
    uint64_t bytesScanned() const { return m_guard ? m_guard->bytesScanned() : 0; }
    // The pull reader ended because a stop was requested (StopRequest).
    bool stopped() const { return m_stopped; }

private:
    void checkProlog();
    // The next bytes for libxml2 from offset, through the guard: their count, 0 at the end, -1 on
    // a read error or a breach (then m_breach is set).
    ssize_t readGuarded(char* buffer, size_t size, off_t offset);
    static int readCallback(void* self, char* buffer, int size);

    QuietXmlErrors m_quiet;
    std::string m_path;
    std::string m_head;
    int m_fd = -1;
    _xmlTextReader* m_reader = nullptr;
    std::optional<XmlShapeGuard> m_guard;
    std::optional<XmlShapeGuard::Breach> m_breach;
    std::optional<XmlShapeGuard::Breach> m_pendingBreach; // libxml2 has the bytes before it still
    off_t m_readOffset = 0;                               // of the pull reader and the tree
    uint64_t m_parsed = 0;
    uint64_t m_size = 0;
    long m_errorLine = 0;
    bool m_stopped = false;
    bool m_stoppable = false; // the pull reader looks at StopRequest, the tree does not
};

} // namespace velmora
