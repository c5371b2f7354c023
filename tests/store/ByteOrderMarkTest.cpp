/*
 * Checks which encoding a byte-order mark at the start of a text stands for, and whether that
 * agrees with the encoding declared; a missing mark or an empty declaration counts as agreement.
 */
#include "store/TextEncoding.h"

#include <gtest/gtest.h>

using namespace velmora;

// A byte-order mark and a declared encoding must name the same encoding; where they differ the
// reader refuses the file instead of guessing.
TEST(ByteOrderMark, AgreesWithTheDeclarationOnlyWhenBothNameTheSameEncoding) {
    const std::string utf8 = "\xEF\xBB\xBF";
    const std::string utf16le("\xFF\xFE", 2), utf16be("\xFE\xFF", 2);
    // The length has to be given because the mark holds zero bytes: without it the string would
    // end after FF FE, which is the UTF-16LE mark. For the same reason the reader must tell the
    // four-byte mark from the two-byte one it begins with.
    const std::string utf32le("\xFF\xFE\x00\x00", 4);
    struct Case {
        std::string mark;
        const char* declared;
        const char* markName;
        bool agrees;
    };
    const Case cases[] = {
        {"", "iso-8859-1", "", true},           {utf8, "", "UTF-8", true},
        {utf8, "UTF-8", "UTF-8", true},         {utf8, "utf8", "UTF-8", true},
        {utf8, "iso-8859-1", "UTF-8", false},   {utf8, "UTF-16", "UTF-8", false},
        {utf16le, "UTF-16", "UTF-16LE", true},  {utf16le, "utf-16le", "UTF-16LE", true},
        {utf16le, "unicode", "UTF-16LE", true}, {utf16le, "UTF-16BE", "UTF-16LE", false},
        {utf16le, "UTF-8", "UTF-16LE", false},  {utf16be, "UTF-16BE", "UTF-16BE", true},
        {utf16be, "UTF-16", "UTF-16BE", true},  {utf32le, "UTF-32", "UTF-32LE", true},
        {utf32le, "UTF-16", "UTF-32LE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.markName) + " / " + c.declared);
        Declaration declaration;
        declaration.present = true;
        declaration.encoding = c.declared;
        const std::string head = c.mark + "<?xml";
        EXPECT_EQ(byteOrderMarkEncoding(head), c.markName);
        EXPECT_EQ(markAgreesWithDeclaration(head, declaration), c.agrees);
    }
}
