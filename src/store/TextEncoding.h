#pragma once

#include <string>
#include <string_view>

namespace velmora {

// What the first bytes of a file say about it.
struct Declaration {
    bool present = false; // the file starts (after a byte-order mark) with "<?xml"
    std::string encoding; // the declared encoding name exactly as written, empty when none
};

// Reads the XML declaration from the start of a file's bytes.
Declaration sniffDeclaration(std::string_view head);
Declaration sniffDeclarationOfFile(const std::string& path);

// Encodes UTF-8 text into the named encoding with that encoding's byte-order mark in front.
// An unknown name throws EncodingError before anything is produced. Characters the encoding
// cannot represent are written as XML character references so that nothing is lost.
std::string encodeText(std::string_view utf8, const std::string& encoding);

bool isUtf8Name(std::string_view encoding);

// The encoding a byte-order mark at the start of the bytes stands for ("UTF-8", "UTF-16LE",
// "UTF-16BE", "UTF-32LE", "UTF-32BE"); empty when there is no mark.
std::string byteOrderMarkEncoding(std::string_view head);

// False when the file starts with a byte-order mark and declares an encoding the mark cannot
// be (a UTF-8 mark in front of encoding="iso-8859-1"). Such a file cannot be read without
// guessing which of the two is wrong.
bool markAgreesWithDeclaration(std::string_view head, const Declaration& declaration);

} // namespace velmora
