/*
 * Turns a table's file name into an entry name plus position or country, and looks countries up by
 * either code. In tableName, satellites go through splitPosition, which reads a position off the
 * end, while the other kinds need a two-letter country prefix. A name that does not fit its
 * pattern is kept, with '-' and '_' turned into blanks. The lookups return pointers into a
 * constant table, so callers need not free or copy the result.
 */
#include "exchange/TableNaming.h"

#include "exchange/IniListReader.h"

#include <cctype>
#include <strings.h>

namespace velmora {

namespace {

// The countries the installed tables name ("uk" is what the tables call the United Kingdom).
constexpr Country kCountries[] = {
    {"ad", "AND", "Andorra"},       {"at", "AUT", "Austria"},        {"au", "AUS", "Australia"},
    {"ax", "ALA", "Aland Islands"}, {"be", "BEL", "Belgium"},        {"bg", "BGR", "Bulgaria"},
    {"br", "BRA", "Brazil"},        {"ca", "CAN", "Canada"},         {"ch", "CHE", "Switzerland"},
    {"co", "COL", "Colombia"},      {"cz", "CZE", "Czechia"},        {"de", "DEU", "Germany"},
    {"dk", "DNK", "Denmark"},       {"ee", "EST", "Estonia"},        {"es", "ESP", "Spain"},
    {"fi", "FIN", "Finland"},       {"fr", "FRA", "France"},         {"gr", "GRC", "Greece"},
    {"hk", "HKG", "Hong Kong"},     {"hr", "HRV", "Croatia"},        {"hu", "HUN", "Hungary"},
    {"ie", "IRL", "Ireland"},       {"il", "ISR", "Israel"},         {"ir", "IRN", "Iran"},
    {"is", "ISL", "Iceland"},       {"it", "ITA", "Italy"},          {"ke", "KEN", "Kenya"},
    {"lt", "LTU", "Lithuania"},     {"lu", "LUX", "Luxembourg"},     {"lv", "LVA", "Latvia"},
    {"nl", "NLD", "Netherlands"},   {"no", "NOR", "Norway"},         {"nz", "NZL", "New Zealand"},
    {"pl", "POL", "Poland"},        {"pt", "PRT", "Portugal"},       {"ro", "ROU", "Romania"},
    {"ru", "RUS", "Russia"},        {"se", "SWE", "Sweden"},         {"si", "SVN", "Slovenia"},
    {"sk", "SVK", "Slovakia"},      {"tw", "TWN", "Taiwan"},         {"ua", "UKR", "Ukraine"},
    {"ug", "UGA", "Uganda"},        {"uk", "GBR", "United Kingdom"}, {"gb", "GBR", "United Kingdom"},
    {"us", "USA", "United States"}, {"vn", "VNM", "Vietnam"},
};

std::string blanksFor(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c == '-' || c == '_')
            c = ' ';
    return out;
}

// The trailing "19.2E" / "16E" of a satellite table, with what stands before it.
bool splitPosition(std::string_view name, std::string_view& rest, int32_t& tenths) {
    if (name.size() < 2)
        return false;
    const char side = char(std::toupper(static_cast<unsigned char>(name.back())));
    if (side != 'E' && side != 'W')
        return false;
    // Walks back over digits and dots from the side letter: in "Astra-19.2E" start stops at 6, so
    // the number is "19.2" and the rest, without its separator, is "Astra".
    size_t start = name.size() - 1;
    while (start > 0 && (std::isdigit(static_cast<unsigned char>(name[start - 1])) || name[start - 1] == '.'))
        --start;
    const std::string_view number = name.substr(start, name.size() - 1 - start);
    // The number must open the name or follow '-' or '_', so "Astra16E" is not taken for a
    // position.
    if (number.empty() || number.front() == '.' ||
        (start > 0 && name[start - 1] != '-' && name[start - 1] != '_'))
        return false;
    const size_t dot = number.find('.');
    int32_t degrees = 0, tenth = 0;
    for (char c : number.substr(0, dot))
        degrees = degrees * 10 + (c - '0');
    if (dot != std::string_view::npos) {
        // Positions are held in tenths, so "19.25E" is refused rather than rounded.
        const std::string_view f = number.substr(dot + 1);
        if (f.size() != 1 || f.find('.') != std::string_view::npos)
            return false;
        tenth = f[0] - '0';
    }
    // Five characters fit the longest form, "180.0".
    if (number.size() > 5 || degrees > 180)
        return false;
    // "30.0W" gives (30 * 10 + 0) * -1, which is -300.
    tenths = (degrees * 10 + tenth) * (side == 'W' ? -1 : 1);
    rest = name.substr(0, start == 0 ? 0 : start - 1);
    return true;
}

} // namespace

const Country* countryByAlpha2(std::string_view alpha2) {
    // The length is checked before the compare because a string_view need not end in a null byte.
    for (const Country& c : kCountries)
        if (alpha2.size() == 2 && strncasecmp(alpha2.data(), c.alpha2, 2) == 0)
            return &c;
    return nullptr;
}

const Country* countryByAlpha3(std::string_view alpha3) {
    // The first match wins, so the order of the table matters: GBR stands under "uk" before "gb",
    // and a swap would change the prefix dvbv5FileName writes.
    for (const Country& c : kCountries)
        if (alpha3.size() == 3 && strncasecmp(alpha3.data(), c.alpha3, 3) == 0)
            return &c;
    return nullptr;
}

TableName tableName(Kind kind, std::string_view fileName) {
    TableName result;
    if (kind == Kind::Satellite) {
        std::string_view rest;
        int32_t tenths = 0;
        if (splitPosition(fileName, rest, tenths)) {
            result.position = tenths;
            // The position is written afresh, so "16E" and "16.0E" both give "16.0E".
            result.name = positionText(tenths);
            if (!rest.empty())
                result.name += " " + blanksFor(rest);
            return result;
        }
        result.name = blanksFor(fileName);
        return result;
    }
    const size_t dash = fileName.find('-');
    // The dash must be at index 2, which puts the name of "de-Berlin" at index 3; an unknown code
    // stays in the name.
    const Country* country = dash == 2 ? countryByAlpha2(fileName.substr(0, 2)) : nullptr;
    if (!country) {
        result.name = blanksFor(fileName);
        return result;
    }
    result.country = country->name;
    result.countryCode = country->alpha3;
    result.name = blanksFor(fileName.substr(3)) + " (" + country->name + ")";
    return result;
}

} // namespace velmora
