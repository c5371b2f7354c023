/*
 * Opens a file, turns away what must not reach libxml2, and then feeds its bytes to libxml2 as a
 * pull reader, a push parse or a tree. The constructor checks the descriptor and the first 1024
 * bytes, then runs a throwaway parse up to the root element in search of a document type
 * declaration. The three ways of reading all draw on readGuarded, which scans each chunk with
 * XmlShapeGuard first. They share m_guard, m_breach and m_parsed, so one reading has to be over
 * before another starts. Reads name their offset (pread), so no pass depends on the file position
 * another left behind.
 */
#include "store/XmlInput.h"

#include "base/Errors.h"
#include "base/StopRequest.h"
#include "store/TextEncoding.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlreader.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace velmora {
namespace {

using Problem = XmlSyntaxError::Problem;

[[noreturn]] void refuse(Problem problem, const std::string& text, long line = 0) {
    throw XmlSyntaxError(text, problem, line);
}

// Two byte-order marks and two bare "<" layouts, each in both byte orders. The starts hold zero
// bytes, so four bytes are compared by memcmp and not as C strings. The mark FF FE 00 00 begins
// like UTF-16's FF FE, so this has to be asked before anything takes the file for UTF-16.
bool isUtf32(const std::string& head) {
    static const char* const kStarts[] = {"\x00\x00\xFE\xFF", "\xFF\xFE\x00\x00", "\x00\x00\x00<",
                                          "<\x00\x00\x00"};
    for (const char* start : kStarts)
        if (head.size() >= 4 && std::memcmp(head.data(), start, 4) == 0)
            return true;
    return false;
}

// What the prolog pass has seen; it stops at the root element or at a document type declaration.
struct Prolog {
    bool documentType = false;
    bool element = false;
    long line = 0;
};

// The context is the parser itself, because checkProlog gives libxml2 no user data; _private must
// point to the Prolog before the first chunk is parsed.
Prolog* prologOf(void* context) {
    return static_cast<Prolog*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

// libxml2 reports a declaration here before it reads a byte of the internal subset, so no entity
// of it is ever declared, let alone expanded.
void onDocumentType(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    prologOf(context)->documentType = true;
    const xmlParserCtxtPtr parser = static_cast<xmlParserCtxtPtr>(context);
    // Read before the parser is stopped, while its input still stands at the declaration.
    prologOf(context)->line = parser->input ? parser->input->line : 0;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

void onElement(void* context, const xmlChar*, const xmlChar**) {
    prologOf(context)->element = true;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

} // namespace

XmlInput::XmlInput(const std::string& path, uint64_t maxBytes) : m_path(path) {
    // Not blocking: opening a pipe nobody writes would wait for ever.
    m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            refuse(Problem::Missing, "The file \"" + path + "\" does not exist.");
        if (errno == ELOOP)
            refuse(Problem::Loop, "\"" + path + "\" is a symbolic link that leads round in a loop.");
        refuse(Problem::Syntax, "The file \"" + path + "\" cannot be opened: " + std::strerror(errno) + ".");
    }
    struct stat st {};
    // Asked of the descriptor and not of the path, so the answers are about the very file that is
    // read later, even if the path comes to name another one meanwhile.
    if (::fstat(m_fd, &st) != 0) {
        const int err = errno;
        ::close(m_fd);
        refuse(Problem::Syntax, "The file \"" + path + "\" cannot be read: " + std::strerror(err) + ".");
    }
    // The destructor does not run when a constructor throws, so a refusal from here on has to
    // close the descriptor itself.
    auto fail = [&](Problem problem, const std::string& text) {
        ::close(m_fd);
        m_fd = -1;
        refuse(problem, text);
    };
    if (S_ISDIR(st.st_mode))
        fail(Problem::Folder, "\"" + path + "\" is a folder, not a file.");
    if (!S_ISREG(st.st_mode))
        fail(Problem::NotRegular,
             "\"" + path + "\" is not a regular file (a pipe, a device or a socket), so it is not read.");
    m_size = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
    if (maxBytes != kNoLimit && static_cast<uint64_t>(st.st_size) > maxBytes)
        fail(Problem::TooLarge, "The file \"" + path + "\" is larger than " + std::to_string(maxBytes >> 20) +
                                    " MB, so it is not read.");
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);

    m_head.resize(1024);
    const ssize_t got = ::pread(m_fd, m_head.data(), m_head.size(), 0);
    m_head.resize(got > 0 ? static_cast<size_t>(got) : 0);
    // White space alone counts as empty, but only when the head is the whole file: 10 blanks are
    // refused here, while 2000 blanks fill the head with 1024 and go on, as text might still
    // follow.
    if (m_head.find_first_not_of(" \t\r\n") == std::string::npos &&
        st.st_size <= static_cast<off_t>(m_head.size()))
        fail(Problem::Empty, "The file \"" + path + "\" is empty.");
    if (isUtf32(m_head))
        fail(Problem::Utf32,
             "The file \"" + path + "\" is written in UTF-32, which is not read; save it as UTF-8.");
    const Declaration declaration = sniffDeclaration(m_head);
    // The guard finds markup by its ASCII codes, so in an encoding with other codes for it the
    // bounds would not hold.
    if (!asciiReadableEncoding(m_head, declaration))
        fail(Problem::NotAscii,
             "The file \"" + path + "\" is written in an encoding whose bytes are not those of ASCII text (" +
                 (declaration.encoding.empty() ? std::string("EBCDIC") : declaration.encoding) +
                 "), which is not read; save it as UTF-8.");
    if (!markAgreesWithDeclaration(m_head, declaration))
        fail(Problem::MarkAgainstDeclaration,
             "The file \"" + path + "\" starts with a " + byteOrderMarkEncoding(m_head) +
                 " byte-order mark but declares the encoding " + declaration.encoding +
                 "; it is not read, because either could be wrong.");
    try {
        checkProlog();
    } catch (...) {
        ::close(m_fd);
        m_fd = -1;
        throw;
    }
}

XmlInput::~XmlInput() {
    if (m_reader)
        xmlFreeTextReader(m_reader);
    if (m_fd >= 0)
        ::close(m_fd);
}

// A push parser that knows nothing but where the prolog ends: it reads until the root element
// starts or a document type declaration shows. Faults of the XML are left to the real reading,
// which reports them with their line.
void XmlInput::checkProlog() {
    xmlSAXHandler sax;
    // Zeroing also leaves sax.initialized at 0, which makes libxml2 call the SAX1 handler
    // startElement; events without a handler are passed over.
    std::memset(&sax, 0, sizeof sax);
    sax.internalSubset = onDocumentType;
    sax.startElement = onElement;
    Prolog prolog;
    char buffer[16384];
    ssize_t n = ::pread(m_fd, buffer, 4, 0);
    if (n < 0)
        n = 0;
    xmlParserCtxtPtr ctxt =
        xmlCreatePushParserCtxt(&sax, nullptr, buffer, static_cast<int>(n), m_path.c_str());
    if (!ctxt)
        return;
    ctxt->_private = &prolog;
    xmlCtxtUseOptions(ctxt, kOptions);
    // The root's start tag is parsed here in full, so the guard watches this pass too.
    XmlShapeGuard guard(m_head);
    std::optional<XmlShapeGuard::Breach> breach = guard.scan(buffer, static_cast<size_t>(n));
    off_t offset = n;
    while (!breach && !prolog.documentType && !prolog.element && ctxt->disableSAX == 0 && ctxt->wellFormed) {
        n = ::pread(m_fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // The closing call makes the parser work through what it still holds back, so a
            // declaration in a very short file is noticed too.
            xmlParseChunk(ctxt, nullptr, 0, 1);
            break;
        }
        offset += n;
        if ((breach = guard.scan(buffer, static_cast<size_t>(n))))
            break;
        xmlParseChunk(ctxt, buffer, static_cast<int>(n), 0);
    }
    xmlFreeParserCtxt(ctxt);
    if (breach)
        throw XmlShapeGuard::refusal(m_path, *breach);
    if (prolog.documentType)
        refuse(Problem::DocumentType,
               "The file \"" + m_path +
                   "\" holds a document type declaration (<!DOCTYPE …>). The program's "
                   "files have no use for one, so it is not read.",
               prolog.line);
}

XmlSyntaxError XmlInput::refusal() const {
    if (m_breach)
        return XmlShapeGuard::refusal(m_path, *m_breach);
    return XmlSyntaxError("The file \"" + m_path + "\" cannot be read.");
}

// libxml2 still gets the bytes in front of a breach: a file that is broken before it is refused
// for what comes first, as it would be without the guard (binary garbage is not "too deep").
ssize_t XmlInput::readGuarded(char* buffer, size_t size, off_t offset) {
    // A breach inside a chunk takes two calls: the first hands over the bytes before it and parks
    // it in m_pendingBreach, the next moves it to m_breach and returns -1. A set m_breach is what
    // tells this -1 from a read error.
    if (m_pendingBreach) {
        m_breach = m_pendingBreach;
        m_pendingBreach.reset();
    }
    if (m_breach)
        return -1;
    ssize_t got;
    do
        got = ::pread(m_fd, buffer, size, offset);
    while (got < 0 && errno == EINTR);
    if (got <= 0)
        return got;
    if (!m_guard)
        m_guard.emplace(m_head);
    const uint64_t before = m_guard->bytesScanned();
    if (const std::optional<XmlShapeGuard::Breach> breach = m_guard->scan(buffer, static_cast<size_t>(got))) {
        // The breach's offset counts from 1 and includes the offending byte. With 65540 bytes
        // scanned before and a breach at 70000, 70000 - 1 - 65540 = 4459 bytes of this chunk are
        // still usable.
        const uint64_t usable = breach->offset - 1 - before;
        // The offending byte is the first of the chunk. Returning 0 would look like the end of the
        // file, so the breach is reported at once.
        if (usable == 0) {
            m_breach = breach;
            return -1;
        }
        m_pendingBreach = breach;
        got = static_cast<ssize_t>(usable);
    }
    m_parsed += static_cast<uint64_t>(got);
    return got;
}

int XmlInput::readCallback(void* context, char* buffer, int size) {
    auto* self = static_cast<XmlInput*>(context);
    if (size <= 0)
        return 0;
    // Nothing may be thrown through libxml2: the reading ends as at a read error, and the caller
    // asks stopped().
    if (self->m_stoppable && StopRequest::requested()) {
        self->m_stopped = true;
        return -1;
    }
    const ssize_t got = self->readGuarded(buffer, static_cast<size_t>(size), self->m_readOffset);
    if (got > 0)
        self->m_readOffset += got;
    return static_cast<int>(got);
}

_xmlTextReader* XmlInput::reader() {
    // Made once: later calls return the same reader where it stands and do not start the file
    // again. The guard is dropped along with the offset, because its state and counts must begin
    // at byte 0 together with the reading.
    if (!m_reader && m_fd >= 0) {
        m_readOffset = 0;
        m_guard.reset();
        m_stoppable = true;
        m_reader = xmlReaderForIO(&XmlInput::readCallback, nullptr, this, m_path.c_str(), nullptr, kOptions);
    }
    return m_reader;
}

bool XmlInput::parse(xmlSAXHandler& sax, void* user, xmlParserCtxtPtr& context, std::string* keep) {
    if (m_fd < 0)
        return false;
    // The first bytes tell the parser the byte-order mark or the UTF-16 layout, as for the reader.
    char first[4];
    ssize_t n = ::pread(m_fd, first, sizeof first, 0);
    // Declared before release and so destroyed after it: context is back at nullptr before the
    // parser it named is freed, also when an exception leaves.
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> ctxt(
        xmlCreatePushParserCtxt(&sax, user, first, n > 0 ? static_cast<int>(n) : 0, m_path.c_str()),
        xmlFreeParserCtxt);
    if (!ctxt)
        return false;
    xmlCtxtUseOptions(ctxt.get(), kOptions);
    context = ctxt.get();
    struct Release {
        xmlParserCtxtPtr& context;
        ~Release() { context = nullptr; }
    } release{context};
    // The guard sees the first bytes as well.
    m_guard.emplace(m_head);
    m_breach.reset();
    m_pendingBreach.reset();
    // These first bytes went into the parser when it was made, so they are scanned, counted and
    // kept here, and the loop starts behind them.
    if (n > 0 && (m_breach = m_guard->scan(first, static_cast<size_t>(n))))
        throw refusal();
    m_parsed = n > 0 ? static_cast<uint64_t>(n) : 0;
    if (keep && n > 0)
        keep->append(first, static_cast<size_t>(n));
    std::vector<char> buffer(size_t{1} << 16);
    off_t offset = n > 0 ? n : 0;
    while (true) {
        StopRequest::check();
        const ssize_t got = readGuarded(buffer.data(), buffer.size(), offset);
        if (got < 0 && m_breach)
            throw refusal();
        if (got < 0)
            refuse(Problem::Syntax,
                   "The file \"" + m_path + "\" cannot be read: " + std::strerror(errno) + ".");
        // The end of the file becomes one last empty chunk with the terminate flag, without which
        // the parser would not notice an element left open.
        const bool end = got == 0;
        if (keep)
            keep->append(buffer.data(), static_cast<size_t>(got));
        xmlParseChunk(ctxt.get(), buffer.data(), static_cast<int>(got), end ? 1 : 0);
        if (end || ctxt->disableSAX != 0 || ctxt->instate == XML_PARSER_EOF)
            break;
        offset += got;
    }
    return ctxt->wellFormed != 0;
}

std::string XmlInput::readAll() {
    std::string bytes;
    if (m_fd < 0)
        return bytes;
    bytes.reserve(m_size);
    char buffer[1 << 16];
    off_t offset = 0;
    while (true) {
        const ssize_t got = ::pread(m_fd, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            refuse(Problem::Syntax,
                   "The file \"" + m_path + "\" cannot be read: " + std::strerror(errno) + ".");
        if (got == 0)
            return bytes;
        bytes.append(buffer, static_cast<size_t>(got));
        offset += got;
    }
}

_xmlDoc* XmlInput::readDocument() {
    if (m_fd < 0)
        return nullptr;
    // A tree may be read after another reading, so what that one left is cleared; an old breach
    // would make readGuarded fail at once.
    m_readOffset = 0;
    m_guard.reset();
    m_breach.reset();
    m_pendingBreach.reset();
    m_parsed = 0;
    // libxml2 keeps its last error beyond one call; without this, the line of an old error could
    // be given for a new fault.
    xmlResetLastError();
    // The language file and Explanation.xml are small and read at the start: no stop for them.
    m_stoppable = false;
    xmlDocPtr document = xmlReadIO(&XmlInput::readCallback, nullptr, this, m_path.c_str(), nullptr, kOptions);
    if (m_breach) {
        if (document)
            xmlFreeDoc(document);
        throw refusal();
    }
    if (!document) {
        const xmlError* error = xmlGetLastError();
        m_errorLine = error && error->line > 0 ? error->line : 1;
    }
    return document;
}

} // namespace velmora
