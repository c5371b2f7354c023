#pragma once

#include "store/Kind.h"
#include "store/KindData.h"
#include "store/Progress.h"

#include <string>

namespace velmora {

// The text of a tuning file (UTF-8, CR LF line ends) for the kind's tables. Empty lines at the
// start and end of the intro comment are removed from data.intro itself, as the editor shows
// the trimmed text afterwards. generatedAt goes into the closing generated-by comment.
std::string buildTuningText(const KindDesc& kind, KindData& data, const std::string& encoding,
                            const std::string& generatedAt, const ProgressFn& progress = {});

// Writes the kind's tables to path in the named encoding. An unknown encoding fails before
// anything is written; the old file survives every failure.
void writeTuningFile(const KindDesc& kind, KindData& data, const std::string& encoding,
                     const std::string& path, const ProgressFn& progress = {});

// Local date and time in ISO 8601, as the generated-by line shows it.
std::string localTimestamp();

// " <!-- text -->" part written behind a tag; empty for an empty comment.
void appendCommentPart(std::string& out, const std::string& comment);
// The kind's attributes of a transponder as written (' frequency="…"' …).
void appendTransponderAttributes(std::string& out, const KindDesc& kind, const TransponderRow& row);

} // namespace velmora
