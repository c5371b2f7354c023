/*
 * Makes text fit for an attribute value or a comment in one pass over its bytes, so the "&" of an
 * entity just added is not escaped again.
 */
#include "store/XmlEscape.h"

namespace velmora {

void appendEscapedAttribute(std::string& out, std::string_view value) {
    for (char c : value) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\t':
            out += "&#9;";
            break;
        case '\n':
            out += "&#10;";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            out += c;
        }
    }
}

std::string commentSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // A hyphen that follows another gets a blank before it, so a longer run is parted
        // throughout: "---" becomes "- - -".
        if (c == '-' && !out.empty() && out.back() == '-')
            out += ' ';
        out += c;
    }
    return out;
}

} // namespace velmora
