#pragma once

#include "TempDir.h"
#include "store/TuningReader.h"

#include <string>

namespace velmora::test {

// The root element of a kind's file around the given body.
inline std::string tuningFile(Kind kind, const std::string& body) {
    const char* root = kindDesc(kind).rootElement;
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<") + root + ">\n" + body + "</" + root +
           ">\n";
}

// The tables of a file body, read the way the program reads a file.
inline KindData readBody(Kind kind, const std::string& body) {
    TempDir dir;
    const std::string path = dir.write(std::string(kindDesc(kind).defaultFileName), tuningFile(kind, body));
    static int32_t entryIds = 0, transIds = 0;
    return readTuningFile(kindDesc(kind), path, entryIds, transIds).data;
}

// A satellite at 19.2E holding the given transponder lines.
inline std::string astra(const std::string& transponders, const std::string& name = "19.2E Astra") {
    return "<sat name=\"" + name + "\" flags=\"1\" position=\"192\">\n" + transponders + "</sat>\n";
}

// A satellite transponder line; more is put inside the tag.
inline std::string sat(int frequency, int polarization = 0, const std::string& more = "",
                       int symbolRate = 27500000) {
    return "<transponder frequency=\"" + std::to_string(frequency) + "\" symbol_rate=\"" +
           std::to_string(symbolRate) + "\" polarization=\"" + std::to_string(polarization) + "\" " + more +
           "/>\n";
}

} // namespace velmora::test
