#pragma once

#include "base/Errors.h"
#include "store/Kind.h"
#include "store/KindData.h"
#include "store/Progress.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// How the generated-by comment after the root starts; a reader leaves that comment out, as
// every save writes it anew.
inline constexpr std::string_view kGeneratedByStart = " This file was generated ";

// A character that the file's encoding cannot hold, standing where no character reference can
// stand for it (a comment, the intro). Such a file is not written: the caller may choose UTF-8.
class UnencodableTextError : public EncodingError {
public:
    enum class Place {
        Intro,              // line: the line of the Intro Comment page, from 1
        EntryComment,       // the comment of the entry named entryName
        TransponderComment, // the comment of the transponder at frequency under entryName
        BeforeEntry,        // a comment standing before the entry named entryName
        AtEnd,              // a comment after the last entry
    };
    UnencodableTextError(std::string character, std::string encoding, Place place, std::string entryName,
                         int64_t frequency, int line);

    const std::string character; // UTF-8
    const std::string encoding;
    const Place place;
    const std::string entryName;
    const int64_t frequency;
    const int line;
};

// Throws UnencodableTextError for the first comment or intro character the encoding cannot hold.
void checkCommentsEncodable(const KindData& data, const std::string& encoding);

// The code point of a UTF-8 character as "U+041C".
std::string codePointText(std::string_view character);

// The text of a tuning file (UTF-8, CR LF line ends) for the kind's tables. Empty lines at the
// start and end of the intro comment are removed from data.intro itself, as the editor shows
// the trimmed text afterwards. generatedAt goes into the closing generated-by comment.
std::string buildTuningText(const KindDesc& kind, KindData& data, const std::string& encoding,
                            const std::string& generatedAt, const ProgressFn& progress = {});

// Writes the kind's tables to path in the named encoding (big-endian for a bare "UTF-16" or
// "UTF-32" when bigEndian is set): the bytes of encodeText(buildTuningText(...)), made, encoded
// and written piece by piece, so that a save needs little memory beside the tables. An unknown
// encoding, or a comment character it cannot hold, fails before anything is written; the old
// file survives every failure.
void writeTuningFile(const KindDesc& kind, KindData& data, const std::string& encoding,
                     const std::string& path, const ProgressFn& progress = {}, bool bigEndian = false);
// The same with the time the generated-by comment names.
void writeTuningFile(const KindDesc& kind, KindData& data, const std::string& encoding,
                     const std::string& path, const std::string& generatedAt, const ProgressFn& progress,
                     bool bigEndian);

// The intro as it is written: each of its comments (parted by kIntroBreak lines) without empty
// first and last lines, empty comments left out.
void normalizeIntro(std::vector<std::string>& intro);

// Local date and time in ISO 8601, as the generated-by line shows it.
std::string localTimestamp();

// Where a comment part behind a tag goes, and so how it treats the comment's text.
enum class CommentPlace {
    // A tuning file: any white space already parts the text from the comment marks (multi-line
    // comments start and end with a line break), and a "--" is mended to keep the file well-formed.
    File,
    // A transponder line on the clipboard: only a blank parts text from marks, and the text stays
    // as it is, so that a paste gives back exactly what was copied.
    ClipboardLine,
};
// The "<!-- text -->" part written behind a tag, a blank added inside the marks where the text
// touches them; nothing for an empty comment.
void appendCommentPart(std::string& out, std::string_view comment, CommentPlace place = CommentPlace::File);
// The kind's attributes of a transponder as written (' frequency="…"' …).
void appendTransponderAttributes(std::string& out, const KindDesc& kind, const TransponderRow& row);

} // namespace velmora
