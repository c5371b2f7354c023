#pragma once

#include "lang/Catalogue.h"
#include "store/Kind.h"

namespace velmora {

// What the receiver transfers say and fetch for one tuning kind; everything else about a
// download or upload is the same for the four kinds.
struct ReceiverKindTexts {
    Kind kind;
    const char* remoteFile; // name of the tuning file on the receiver, "satellites.xml" ...
    // Download
    Msg downloading; // linFtpDownSXml
    Msg fetched;     // linFtpDownSOK
    Msg loading;     // linReadSXml
    Msg notFound;    // linErrPathSXml, also the message
    // Upload
    Msg uploadStart; // linUpSStart, a dated line
    Msg sending;     // linFtpUpSXml
    Msg sent;        // linFtpUpSXmlYes
    Msg notSent;     // linFtpUpSXmlNo, also the message
};

const ReceiverKindTexts& receiverKindTexts(Kind kind);

} // namespace velmora
