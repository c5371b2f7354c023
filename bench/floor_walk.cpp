// The floor for reading a tuning file: libxml2's pull reader walking every node of the file and
// keeping nothing. velmora_bench runs it as a whole process beside velmora-tool.
#include <cstdio>
#include <libxml/xmlreader.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: velmora_floor_walk FILE\n", stderr);
        return 2;
    }
    xmlTextReaderPtr reader = xmlReaderForFile(argv[1], nullptr, XML_PARSE_NONET);
    if (!reader)
        return 1;
    int rc;
    while ((rc = xmlTextReaderRead(reader)) == 1) {
    }
    xmlFreeTextReader(reader);
    return rc == 0 ? 0 : 1;
}
