/*
 * Holds one constant row of texts and file name per tuning kind, so the transfer code needs no
 * branches on the kind.
 */
#include "receiver/ReceiverKindTexts.h"

namespace velmora {

namespace {

// In the order of the kind numbers: ATSC, cable, satellite, terrestrial.
const ReceiverKindTexts kTexts[] = {
    {Kind::Atsc, "atsc.xml", Msg::linFtpDownAXml, Msg::linFtpDownAOK, Msg::linReadAXml, Msg::linErrPathAXml,
     Msg::linUpAStart, Msg::linFtpUpAXml, Msg::linFtpUpAXmlYes, Msg::linFtpUpAXmlNo},
    {Kind::Cable, "cables.xml", Msg::linFtpDownCXml, Msg::linFtpDownCOK, Msg::linReadCXml,
     Msg::linErrPathCXml, Msg::linUpCStart, Msg::linFtpUpCXml, Msg::linFtpUpCXmlYes, Msg::linFtpUpCXmlNo},
    {Kind::Satellite, "satellites.xml", Msg::linFtpDownSXml, Msg::linFtpDownSOK, Msg::linReadSXml,
     Msg::linErrPathSXml, Msg::linUpSStart, Msg::linFtpUpSXml, Msg::linFtpUpSXmlYes, Msg::linFtpUpSXmlNo},
    {Kind::Terrestrial, "terrestrial.xml", Msg::linFtpDownTXml, Msg::linFtpDownTOK, Msg::linReadTXml,
     Msg::linErrPathTXml, Msg::linUpTStart, Msg::linFtpUpTXml, Msg::linFtpUpTXmlYes, Msg::linFtpUpTXmlNo},
};

} // namespace

// The row is chosen by position alone and its kind field is not compared, so a reordered table
// would fetch or store the wrong file. The reference stays valid throughout the run, which lets
// SafeStore keep it.
const ReceiverKindTexts& receiverKindTexts(Kind kind) {
    return kTexts[kindIndex(kind)];
}

} // namespace velmora
