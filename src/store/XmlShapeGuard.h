#pragma once

#include "base/Errors.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

// Bounds on the shape of an XML file, checked on its bytes before libxml2 sees them. Some shapes
// cost libxml2 time that grows faster than the file: a start tag with a hundred thousand
// attributes takes seconds (every attribute is compared with every other one), a megabytes-long
// start tag or comment is looked through again for its end with every piece of the file that
// arrives. No real tuning, language or explanation file comes near these bounds (the largest real
// ones: 10 attributes on an element, depth 3, an attribute of 83 characters, a comment of 2 KB),
// and within them every path of libxml2 is linear. The guard itself looks at each byte once.
//
// It follows the markup far enough to count: start and end tags, attributes (a '=' outside quotes
// in a start tag), quoted values, comments, processing instructions and CDATA sections. UTF-16
// files are followed by their code units; every other encoding the program reads writes the markup
// characters as ASCII bytes.
class XmlShapeGuard {
public:
    using Limit = XmlSyntaxError::Limit;
    static constexpr uint64_t kMaxAttributes = 256;        // attributes of one element
    static constexpr uint64_t kMaxDepth = 64;              // elements inside each other
    static constexpr uint64_t kMaxAttributeLength = 65536; // bytes of one attribute value
    static constexpr uint64_t kMaxCommentLength = 1 << 20; // bytes of a comment or instruction
    static constexpr uint64_t kMaxTagLength = 1 << 20;     // bytes of one start tag, '<' to '>'

    struct Breach {
        Limit limit = Limit::None;
        uint64_t allowed = 0;
        long line = 1;
        uint64_t offset = 0; // the byte of the file at which the bound was passed
    };

    // head: the first bytes of the file, which tell UTF-16 (with or without a byte-order mark).
    explicit XmlShapeGuard(const std::string& head);

    // Follows the next bytes of the file; the first bound passed, if any. Once a bound is passed
    // the guard stays there.
    std::optional<Breach> scan(const char* data, size_t size);
    // Bytes looked at so far: the guard's work.
    uint64_t bytesScanned() const { return m_offset; }

    // The bound as the bound's name and value say it, for messages: "more than 256 attributes on
    // one element".
    static std::string describe(Limit limit, uint64_t allowed);
    // The refusal of a file: names the file, the line and the bound.
    static XmlSyntaxError refusal(const std::string& path, const Breach& breach);

private:
    enum class State {
        Text,
        Open,         // after '<'
        Bang,         // after "<!"
        BangDash,     // after "<!-"
        Comment,      // inside "<!-- … -->"
        CommentDash,  // a '-' inside a comment
        CommentDash2, // "--" inside a comment
        Declaration,  // "<!" that is no comment: CDATA or a declaration
        CData,        // inside "<![CDATA[ … ]]>"
        Instruction,  // inside "<? … ?>"
        InstructionQ, // a '?' inside an instruction
        StartTag,
        Value,
        EndTag,
    };
    void unit(uint32_t c);
    void breach(Limit limit, uint64_t allowed);
    const bool* runTable() const;
    size_t scanTag(const unsigned char* bytes, size_t i, size_t size);
    bool takeRun(uint64_t run);

    int m_width = 1;          // bytes per code unit
    bool m_bigEndian = false; // for UTF-16
    int m_pending = -1;       // the first byte of a UTF-16 unit split between two pieces
    State m_state = State::Text;
    uint32_t m_quote = 0;
    bool m_slash = false;         // the last character of a start tag outside quotes was '/'
    std::string m_declaration;    // the first characters after "<!", to tell CDATA
    uint32_t m_cdataBrackets = 0; // ']' just before, inside CDATA
    uint64_t m_depth = 0;
    uint64_t m_attributes = 0;
    uint64_t m_length = 0; // of the current tag, value, comment or instruction
    uint64_t m_valueLength = 0;
    uint64_t m_offset = 0;
    long m_line = 1;
    std::optional<Breach> m_breach;
};

} // namespace velmora
