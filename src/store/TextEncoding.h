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
// A UTF-16 or UTF-32 name without a byte order of its own ("UTF-16") is written big-endian when
// bigEndian is set, as the file it was read from was, and little-endian otherwise.
std::string encodeText(std::string_view utf8, const std::string& encoding, bool bigEndian = false);

// Encodes UTF-8 text handed over in pieces, so that a large text never needs to exist whole in
// the target encoding. The bytes of all pieces together are exactly what encodeText gives for the
// whole text: the byte-order mark goes in front of the first piece, a character split between two
// pieces is joined again, and an encoding with shift states keeps its state across pieces.
class TextEncoder {
public:
    // An unknown name throws EncodingError before anything is produced.
    // Without mark, no byte-order mark is written (a file that had none keeps none).
    TextEncoder(const std::string& encoding, bool bigEndian = false, bool mark = true);
    ~TextEncoder();
    TextEncoder(const TextEncoder&) = delete;
    TextEncoder& operator=(const TextEncoder&) = delete;

    // True for UTF-8: behind the mark, the text is its own bytes.
    bool passesThrough() const { return m_cd == nullptr; }
    // Appends the bytes of the next piece to out (the byte-order mark first). Throws
    // EncodingError for text that is not valid UTF-8 or that the encoding cannot write at all.
    void encode(std::string_view utf8, std::string& out);
    // Appends what the end of the text needs (the return to the initial shift state); a character
    // left unfinished by the last piece throws EncodingError.
    void finish(std::string& out);

private:
    void convert(std::string_view utf8, bool last, std::string& out);
    bool convertAll(char*& in, size_t& left, std::string& out);

    std::string m_encoding; // as named, for messages
    std::string m_mark;     // written by hand in front of the first piece
    bool m_started = false;
    std::string m_carry; // the start of a character the previous piece ended in
    std::string m_buffer;
    void* m_cd = nullptr; // the iconv descriptor; none for UTF-8
};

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
    // Whether the encoding represents every character (UTF-8): no text needs a look then.
    bool representsAll() const { return m_cd == nullptr; }

private:
    void* m_cd = nullptr; // the iconv descriptor; none for UTF-8, which holds every character
};

bool isUtf8Name(std::string_view encoding);

// False when text in the encoding is not markup a reader can find the declaration in: the
// bytes of a file's start are EBCDIC as libxml2 recognises it ("<?xm" in EBCDIC), or the
// declared encoding writes its own declaration in other bytes than ASCII (IBM037, UTF-7). Such a
// file could be read but never written again in its encoding. UTF-16 and UTF-32, whose
// declaration reads by its zero bytes, pass.
bool asciiReadableEncoding(std::string_view head, const Declaration& declaration);

// The file's bytes as UTF-8 text: the encoding is the one the reader used (the byte-order mark's,
// else the declared one, else UTF-8). A mark in front is left out. False when the bytes do not
// convert (an encoding iconv does not know, a byte the encoding has no character for).
bool decodeToUtf8(std::string_view bytes, const std::string& encoding, std::string& out);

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

} // namespace velmora
