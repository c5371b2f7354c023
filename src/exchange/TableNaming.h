#pragma once

#include "store/Kind.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The entry an installed table becomes, from its file name.
struct TableName {
    std::string name;                // "19.2E Astra", "Berlin (Germany)"
    std::optional<int32_t> position; // satellites: 192 for "Astra-19.2E", west negative
    std::string country;             // "Germany"; empty when the name has no country
    std::string countryCode;         // ISO 3166 three letters, as the receiver's files hold it: "DEU"
};

// "Astra-19.2E" -> "19.2E Astra", 192; "EutelsatW2-16E" -> "16.0E EutelsatW2", 160;
// "de-Berlin" -> "Berlin (Germany)", "DEU"; "us-ATSC-center-frequencies-8VSB" -> "ATSC center
// frequencies 8VSB (United States)". A file name without a known pattern is the name as it is.
TableName tableName(Kind kind, std::string_view fileName);

// The English name and the three-letter code of a two-letter country code ("de"), or nothing.
struct Country {
    const char* alpha2;
    const char* alpha3;
    const char* name;
};
const Country* countryByAlpha2(std::string_view alpha2);
// The country of a three-letter code ("GBR" gives "uk", as the tables name it), or nothing.
const Country* countryByAlpha3(std::string_view alpha3);

} // namespace velmora
