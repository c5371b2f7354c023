#pragma once

#include <stdexcept>
#include <string>

namespace velmora {

// Every failure of the core carries the text the user is to see.
class VelmoraError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a value of a file failed to convert, so that a message can point the user at it.
struct ValuePlace {
    enum class Reason { NotWholeNumber, OutOfRange, NotBoolean };
    Reason reason = Reason::NotWholeNumber;
    std::string file;      // the file's name, without its folder
    long line = 0;         // line of the element
    int entryKind = 0;     // the kind (as Kind's value) whose entry holds the value
    std::string entryName; // the entry's name attribute
    std::string attribute; // the attribute's name
    std::string value;     // the value as written
};

// A value that is not a decimal integer or boolean ("'%s' is not a valid integer value"). Thrown
// by a reader, it says where the value is.
class ConversionError : public VelmoraError {
public:
    using VelmoraError::VelmoraError;
    ConversionError(const std::string& text, ValuePlace place)
        : VelmoraError(text), m_place(std::move(place)), m_placed(true) {}
    // Whether place() says anything.
    bool placed() const { return m_placed; }
    const ValuePlace& place() const { return m_place; }

private:
    ValuePlace m_place;
    bool m_placed = false;
};

// A second satellite transponder equal in every written attribute to one already stored.
class DuplicateKeyError : public VelmoraError {
public:
    using VelmoraError::VelmoraError;
};

// A file that is missing or not well-formed XML, or that the program refuses to read as XML.
class XmlSyntaxError : public VelmoraError {
public:
    // The cases with a message of their own; Syntax is every other fault of the XML.
    enum class Problem {
        Syntax,
        Missing,
        Folder,
        NotRegular,
        TooLarge,
        Empty,
        Utf32,
        DocumentType,
        Limit,
        MarkAgainstDeclaration, // a byte-order mark of one encoding and a declaration of another
        Loop,                   // a symbolic link that leads round in a loop
        NotAscii,               // an encoding whose bytes are not ASCII's (EBCDIC)
    };
    // For Limit: which bound of the file's shape was passed (see XmlShapeGuard).
    enum class Limit { None, Attributes, Depth, AttributeLength, CommentLength, TagLength };

    explicit XmlSyntaxError(const std::string& text, Problem problem = Problem::Syntax, long line = 0)
        : VelmoraError(text), m_problem(problem), m_line(line) {}
    XmlSyntaxError(const std::string& text, Limit limit, long line, unsigned long long allowed)
        : VelmoraError(text), m_problem(Problem::Limit), m_limit(limit), m_line(line), m_allowed(allowed) {}
    Problem problem() const { return m_problem; }
    Limit limit() const { return m_limit; }
    // The line where the bound was passed (or the declaration stands; 0 when not known), and the bound.
    long line() const { return m_line; }
    unsigned long long allowed() const { return m_allowed; }

private:
    Problem m_problem;
    Limit m_limit = Limit::None;
    long m_line = 0;
    unsigned long long m_allowed = 0;
};

// An encoding name the encoder does not know, or text it cannot encode.
class EncodingError : public VelmoraError {
public:
    using VelmoraError::VelmoraError;
};

// A file that cannot be created, written or renamed; the text names the file.
class FileError : public VelmoraError {
public:
    using VelmoraError::VelmoraError;
};

} // namespace velmora
