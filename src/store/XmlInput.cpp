#include "store/XmlInput.h"

#include "base/Errors.h"

#include <algorithm>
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

[[noreturn]] void refuse(Problem problem, const std::string& text) {
    throw XmlSyntaxError(text, problem);
}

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
};

Prolog* prologOf(void* context) {
    return static_cast<Prolog*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

// libxml2 reports a declaration here before it reads a byte of the internal subset, so no entity
// of it is ever declared, let alone expanded.
void onDocumentType(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    prologOf(context)->documentType = true;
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
        refuse(Problem::Syntax, "The file \"" + path + "\" cannot be opened: " + std::strerror(errno) + ".");
    }
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        const int err = errno;
        ::close(m_fd);
        refuse(Problem::Syntax, "The file \"" + path + "\" cannot be read: " + std::strerror(err) + ".");
    }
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
    if (maxBytes != kNoLimit && static_cast<uint64_t>(st.st_size) > maxBytes)
        fail(Problem::TooLarge, "The file \"" + path + "\" is larger than " + std::to_string(maxBytes >> 20) +
                                    " MB, so it is not read.");
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);

    m_head.resize(1024);
    const ssize_t got = ::pread(m_fd, m_head.data(), m_head.size(), 0);
    m_head.resize(got > 0 ? static_cast<size_t>(got) : 0);
    if (m_head.find_first_not_of(" \t\r\n") == std::string::npos &&
        st.st_size <= static_cast<off_t>(m_head.size()))
        fail(Problem::Empty, "The file \"" + path + "\" is empty.");
    if (isUtf32(m_head))
        fail(Problem::Utf32,
             "The file \"" + path + "\" is written in UTF-32, which is not read; save it as UTF-8.");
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
    off_t offset = n;
    while (!prolog.documentType && !prolog.element && ctxt->disableSAX == 0 && ctxt->wellFormed) {
        n = ::pread(m_fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            xmlParseChunk(ctxt, nullptr, 0, 1);
            break;
        }
        offset += n;
        xmlParseChunk(ctxt, buffer, static_cast<int>(n), 0);
    }
    xmlFreeParserCtxt(ctxt);
    if (prolog.documentType)
        refuse(Problem::DocumentType,
               "The file \"" + m_path +
                   "\" holds a document type declaration (<!DOCTYPE …>). The program's "
                   "files have no use for one, so it is not read.");
}

_xmlTextReader* XmlInput::reader() {
    if (!m_reader && m_fd >= 0) {
        ::lseek(m_fd, 0, SEEK_SET);
        m_reader = xmlReaderForFd(m_fd, m_path.c_str(), nullptr, kOptions);
    }
    return m_reader;
}

template <typename Next>
bool XmlInput::run(xmlSAXHandler& sax, void* user, xmlParserCtxtPtr& context, Next next) {
    // The first bytes tell the parser the byte-order mark or the UTF-16 layout, as for the reader.
    std::string_view first = next(4);
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> ctxt(
        xmlCreatePushParserCtxt(&sax, user, first.data(), static_cast<int>(first.size()), m_path.c_str()),
        xmlFreeParserCtxt);
    if (!ctxt)
        return false;
    xmlCtxtUseOptions(ctxt.get(), kOptions);
    context = ctxt.get();
    struct Release {
        xmlParserCtxtPtr& context;
        ~Release() { context = nullptr; }
    } release{context};
    while (true) {
        const std::string_view chunk = next(size_t{1} << 16);
        const bool end = chunk.empty();
        xmlParseChunk(ctxt.get(), chunk.data(), static_cast<int>(chunk.size()), end ? 1 : 0);
        if (end || ctxt->disableSAX != 0 || ctxt->instate == XML_PARSER_EOF)
            break;
    }
    return ctxt->wellFormed != 0;
}

bool XmlInput::parse(xmlSAXHandler& sax, void* user, xmlParserCtxtPtr& context) {
    if (m_fd < 0)
        return false;
    std::vector<char> buffer(size_t{1} << 16);
    off_t offset = 0;
    return run(sax, user, context, [&](size_t wanted) {
        while (true) {
            const ssize_t got = ::pread(m_fd, buffer.data(), std::min(wanted, buffer.size()), offset);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                refuse(Problem::Syntax,
                       "The file \"" + m_path + "\" cannot be read: " + std::strerror(errno) + ".");
            offset += got;
            return std::string_view(buffer.data(), static_cast<size_t>(got));
        }
    });
}

bool XmlInput::parse(xmlSAXHandler& sax, void* user, xmlParserCtxtPtr& context, std::string_view bytes) {
    size_t offset = 0;
    return run(sax, user, context, [&](size_t wanted) {
        const std::string_view chunk = bytes.substr(offset, wanted);
        offset += chunk.size();
        return chunk;
    });
}

std::string XmlInput::readAll() {
    std::string bytes;
    if (m_fd < 0)
        return bytes;
    struct stat st {};
    if (::fstat(m_fd, &st) == 0 && st.st_size > 0)
        bytes.reserve(static_cast<size_t>(st.st_size));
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
    ::lseek(m_fd, 0, SEEK_SET);
    return xmlReadFd(m_fd, m_path.c_str(), nullptr, kOptions);
}

} // namespace velmora
