#pragma once

#include <string>

namespace velmora::test {

// The English catalogue texts of the messages the parameter file loader reports, for tests that
// have no catalogue. An unknown entry name gives a text that no test expects.
std::string englishExplanationText(const char* entryName);

} // namespace velmora::test
