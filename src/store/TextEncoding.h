#pragma once

#include <string>
#include <string_view>

namespace velmora {

// What the first bytes of a file say about it.
struct Declaration {
    bool present = false;   // the file starts (after a byte-order mark) with "<?xml"
    std::string encoding;   // the declared encoding name exactly as written, empty when none
};

// Reads the XML declaration from the start of a file's bytes.
Declaration sniffDeclaration(std::string_view head);
Declaration sniffDeclarationOfFile(const std::string& path);

// Encodes UTF-8 text into the named encoding with that encoding's byte-order mark in front.
// An unknown name throws EncodingError before anything is produced. Characters the encoding
// cannot represent are written as XML character references so that nothing is lost.
// A UTF-16 or UTF-32 name without a byte order of its own ("UTF-16") is written big-endian when
// bigEndian is set, as the file it was read from was, and little-endian otherwise.
std::string encodeText(std::string_view utf8, const std::string& encoding, bool bigEndian = false);

// Tells which characters an encoding cannot represent, for many texts in turn.
class EncodingProbe {
public:
    // Unknown names throw EncodingError.
    explicit EncodingProbe(const std::string& encoding);
    ~EncodingProbe();
    EncodingProbe(const EncodingProbe&) = delete;
    EncodingProbe& operator=(const EncodingProbe&) = delete;

    // The first character of the UTF-8 text that the encoding cannot represent (as UTF-8), or
    // empty when it can represent them all.
    std::string firstUnencodable(std::string_view utf8);

private:
    void* m_cd = nullptr; // the iconv descriptor; none for UTF-8, which holds every character
};

bool isUtf8Name(std::string_view encoding);

// True when the bytes are UTF-16 or UTF-32 in big-endian order (by their byte-order mark, or by
// the zero bytes in front of the first "<" when there is none).
bool isBigEndianText(std::string_view head);

// The encoding a byte-order mark at the start of the bytes stands for ("UTF-8", "UTF-16LE",
// "UTF-16BE", "UTF-32LE", "UTF-32BE"); empty when there is no mark.
std::string byteOrderMarkEncoding(std::string_view head);

// False when the file starts with a byte-order mark and declares an encoding the mark cannot
// be (a UTF-8 mark in front of encoding="iso-8859-1"). Such a file cannot be read without
// guessing which of the two is wrong.
bool markAgreesWithDeclaration(std::string_view head, const Declaration& declaration);

}  // namespace velmora
