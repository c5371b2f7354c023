#pragma once

#include "exchange/ImportedTable.h"

#include <string>
#include <string_view>

namespace velmora {

// Reads a satellite transponder list in the ".ini" layout of PC DVB programs:
//   [SATTYPE]  1=0192 (position in tenths of a degree east; 1800 and above count from 3600 as
//              west) and 2=the satellite's name;
//   [DVB]      0=the count, then lines "N=frequency MHz,polarization H/V/L/R,symbol rate kS/s,FEC
//              digits" followed by what the source adds: the system (S, S2, DVB-S, DVB-S2, DVBS2),
//              the modulation (QPSK, 8PSK, 16APSK, 32APSK), a roll-off (0.35, 0.25, 0.20), a
//              pilot (PILOT ON/OFF), a multistream id (a bare number, MIS 5, ISI 5, ISI:5, STREAM 5)
//              and PLS fields (PLS GOLD 8, GOLD 8, ROOT 1, PLS:GOLD:8, PLS 8).
// The entry is named "<position> <name>" ("19.2E Astra 1KR/1L/1M/1N"). Every field that is not
// understood is noted with its line and number, the transponder keeps the rest; a line without
// the four leading fields is skipped. Never throws.
ImportedTable readIniList(std::string_view text, const std::string& source);
ImportedTable readIniListFile(const std::string& path);

// "19.2E", "30.0W", "0.0E" for a position in tenths of a degree.
std::string positionText(int32_t tenths);

} // namespace velmora
