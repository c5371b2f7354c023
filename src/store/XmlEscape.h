#pragma once

#include <string>
#include <string_view>

namespace velmora {

// An attribute value as it must stand between double quotes, appended to out: "&", """, "<"
// and ">" become entities, tabs and line breaks character references, so the value reads back as
// typed.
void appendEscapedAttribute(std::string& out, std::string_view value);

// Comment text that keeps its comment well-formed: every "--" is broken into "- -". Comments are
// read without entity decoding, so "&" stays as it is.
std::string commentSafe(std::string_view text);

} // namespace velmora
