#pragma once

#include <stdexcept>
#include <string>

namespace velmora {

// Every failure of the core carries the text the user is to see.
class VelmoraError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value that is not a decimal integer or boolean ("'%s' is not a valid integer value").
class ConversionError : public VelmoraError {
public:
    using VelmoraError::VelmoraError;
};

// A second satellite transponder equal in every written attribute to one already stored.
class DuplicateKeyError : public VelmoraError {
public:
    using VelmoraError::VelmoraError;
};

// A file that is missing or not well-formed XML.
class XmlSyntaxError : public VelmoraError {
public:
    using VelmoraError::VelmoraError;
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

}  // namespace velmora
