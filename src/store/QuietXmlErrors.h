#pragma once

#include <libxml/globals.h>
#include <libxml/xmlerror.h>

namespace velmora {

// The parser flags keep most complaints quiet, but not the I/O layer's ("Is a directory"), which
// goes to libxml2's generic handler; the user gets our message instead of lines on stderr. The
// previous handlers come back when the guard ends.
class QuietXmlErrors {
public:
    QuietXmlErrors()
        : m_structured(xmlStructuredError), m_structuredContext(xmlStructuredErrorContext),
          m_generic(xmlGenericError), m_genericContext(xmlGenericErrorContext) {
        xmlSetStructuredErrorFunc(nullptr, &ignoreStructured);
        xmlSetGenericErrorFunc(nullptr, &ignoreGeneric);
    }
    ~QuietXmlErrors() {
        xmlSetStructuredErrorFunc(m_structuredContext, m_structured);
        xmlSetGenericErrorFunc(m_genericContext, m_generic);
    }
    QuietXmlErrors(const QuietXmlErrors&) = delete;
    QuietXmlErrors& operator=(const QuietXmlErrors&) = delete;

private:
    static void ignoreStructured(void*, xmlErrorPtr) {}
    static void ignoreGeneric(void*, const char*, ...) {}

    xmlStructuredErrorFunc m_structured;
    void* m_structuredContext;
    xmlGenericErrorFunc m_generic;
    void* m_genericContext;
};

} // namespace velmora
