/*
 * Keeps one table of the program's fixed texts, each row tying a Msg value to its English wording,
 * its group and its key in the language file, and beside it an array with the wording in use now.
 * The array starts in English on first use. A language change then refills it group by group
 * through a caller's lookup, and a key the lookup cannot give falls back to the English of its
 * row. Readers index the array by Msg value, which works only because the table is checked at
 * compile time to stand in enumerator order. Changing the whole language takes all five group
 * fills, in any order.
 */
#include "lang/Catalogue.h"

#include "base/BuildConfig.h"
#include "lang/PluralForms.h"

#include <array>
#include <exception>

namespace velmora {

namespace {

// The enumerator and the name are written once, so they cannot drift apart.
// clang-format off
#define ENTRY(name, group, key, english) CatalogueEntry{Msg::name, #name, MsgGroup::group, key, english}
// clang-format on

constexpr std::array<CatalogueEntry, kCatalogueSize> kEntries{{
    ENTRY(wndMainCapt, Window, "wndMainCapt", VELMORA_VERSION_TEXT " written by " VELMORA_AUTHOR),
    ENTRY(wndDocCapt, Window, "wndDocCapt", VELMORA_VERSION_TEXT " - documentation"),
    ENTRY(wndClipCapt, Window, "wndClipCapt", VELMORA_VERSION_TEXT " - the contents of the clipboard"),
    ENTRY(sbStatus, StatusBar, "sbStatus", " Format: "),
    ENTRY(sbMainOpen, StatusBar, "sbMainOpen", "Opened file: none"),
    ENTRY(sbMainOpenFile, StatusBar, "sbMainOpenFile", "Opened file: "),
    ENTRY(sbMainOpenDown, StatusBar, "sbMainOpenDown", "Opened file: Downloaded from receiver."),
    ENTRY(sbMainSaveFile, StatusBar, "sbMainSaveFile", "File saved as: "),
    ENTRY(sbMainSaveUp, StatusBar, "sbMainSaveUp", "File saved as: Uploaded to receiver"),
    ENTRY(sbMainChange, StatusBar, "sbMainChange", "The data has been changed. Save them."),
    // The tooltip of a key hint panel; %1 names its keys.
    ENTRY(sbHintTip, StatusBar, "sbHintTip", "Click here or press %1."),
    // The undo history and the find box. Step texts fill %1 and %2; "|" separates plural forms.
    ENTRY(sbUndo, StatusBar, "sbUndo", "Undo"),
    ENTRY(sbRedo, StatusBar, "sbRedo", "Redo"),
    ENTRY(sbStepAddEntry, StatusBar, "sbStepAddEntry", "add %1"),
    ENTRY(sbStepChangeEntry, StatusBar, "sbStepChangeEntry", "change %1"),
    ENTRY(sbStepDeleteEntry, StatusBar, "sbStepDeleteEntry", "delete %1 with its transponders"),
    ENTRY(sbStepAddTrans, StatusBar, "sbStepAddTrans", "add transponder %1 to %2"),
    ENTRY(sbStepChangeTrans, StatusBar, "sbStepChangeTrans", "change transponder %1 of %2"),
    ENTRY(sbStepDeleteTrans, StatusBar, "sbStepDeleteTrans",
          "delete %1 transponder of %2|delete %1 transponders of %2"),
    ENTRY(sbStepPaste, StatusBar, "sbStepPaste",
          "paste %1 transponder into %2|paste %1 transponders into %2"),
    ENTRY(sbStepSwitch, StatusBar, "sbStepSwitch",
          "switch %1 transponder on or off in %2|switch %1 transponders on or off in %2"),
    ENTRY(sbStepIntro, StatusBar, "sbStepIntro", "edit the intro comment"),
    // Undo/Redo item texts of the two sort commands; %1 the entry whose transponders were sorted.
    ENTRY(sbStepSortEntries, StatusBar, "sbStepSortEntries", "sort the entries"),
    ENTRY(sbStepSortTrans, StatusBar, "sbStepSortTrans", "sort the transponders of %1"),
    ENTRY(sbFind, StatusBar, "sbFind", "Find:"),
    ENTRY(sbFindCount, StatusBar, "sbFindCount", "%1 of %2"),
    ENTRY(sbCheckCounts, StatusBar, "sbCheckCounts", "Check: %1, %2"),
    ENTRY(sbCheckErrors, StatusBar, "sbCheckErrors", "%1 error|%1 errors"),
    ENTRY(sbCheckWarnings, StatusBar, "sbCheckWarnings", "%1 warning|%1 warnings"),
    ENTRY(sbCheckClean, StatusBar, "sbCheckClean", "Check: no findings"),
    ENTRY(sbStepFix, StatusBar, "sbStepFix", "fix %1 of %2"),
    ENTRY(sbStepFixAll, StatusBar, "sbStepFixAll", "fix %1 findings"),
    ENTRY(sbCheck, StatusBar, "sbCheck", "Check"),
    ENTRY(sbCheckFix, StatusBar, "sbCheckFix", "Fix"),
    ENTRY(sbCheckFixAll, StatusBar, "sbCheckFixAll", "Fix all safe"),
    ENTRY(sbCheckClose, StatusBar, "sbCheckClose", "Close"),
    ENTRY(sbCheckColumns, StatusBar, "sbCheckColumns", "Level|Rule|Entry|Transponder|Message"),
    ENTRY(sbCheckError, StatusBar, "sbCheckError", "error"),
    ENTRY(sbCheckWarning, StatusBar, "sbCheckWarning", "warning"),
    ENTRY(sbCheckTitle, StatusBar, "sbCheckTitle", "Findings of the check in %1"),
    ENTRY(sbStepCompare, StatusBar, "sbStepCompare",
          "take %1 difference from %2|take %1 differences from %2"),
    // An import from tables or lists; %1 the transponders added.
    ENTRY(sbStepImport, StatusBar, "sbStepImport", "import %1 transponder|import %1 transponders"),
    ENTRY(sbStepDeleteEntries, StatusBar, "sbStepDeleteEntries",
          "delete %1 entry with its transponders|delete %1 entries with their transponders"),
    ENTRY(sbStepKeepOnly, StatusBar, "sbStepKeepOnly", "keep only the selected entries"),
    ENTRY(dlgAtscF8, Dialog, "dlgAtscF8", "Really delete the selected ATSC with all its transponders?"),
    ENTRY(dlgCableF8, Dialog, "dlgCableF8", "Really delete the selected Cable with all its transponders?"),
    ENTRY(dlgSatF8, Dialog, "dlgSatF8", "Really delete the selected Satellite with all its transponders?"),
    ENTRY(dlgTerrF8, Dialog, "dlgTerrF8",
          "Really delete the selected Terrestrial with all its transponders?"),
    ENTRY(dlgTransF8, Dialog, "TransF8", "Really delete all selected transponders?"),
    ENTRY(dlgAExit, Dialog, "dlgAExit",
          "The atsc changes made were not saved. Do you want to save them to an xml file?"),
    ENTRY(dlgCExit, Dialog, "dlgCExit",
          "The cables changes made were not saved. Do you want to save them to an xml file?"),
    ENTRY(dlgSExit, Dialog, "dlgSExit",
          "The satellites changes made were not saved. Do you want to save them to an xml file?"),
    ENTRY(dlgTExit, Dialog, "dlgTExit",
          "The terrestrial changes made were not saved. Do you want to save them to an xml file?"),
    ENTRY(dlgOpenTitle, Dialog, "OpenTitle", "Open File:"),
    ENTRY(dlgOpenFilter, Dialog, "OpenFilter", "Tuning files and archives|*.xml;*.zip|All files|*"),
    ENTRY(dlgSaveXmlTitle, Dialog, "SaveXmlTitle", "Save File:"),
    ENTRY(dlgSaveXmlFilter, Dialog, "SaveXmlFilter", "Tuning files|*.xml|All files|*"),
    ENTRY(dlgSaveLogTitle, Dialog, "SaveLogTitle", "Save File:"),
    ENTRY(dlgSaveLogFilter, Dialog, "SaveLogFilter", "Text files|*.txt|Log files|*.log|All files|*"),
    ENTRY(dlgPanelExit, Dialog, "dlgPanelExit",
          "A detail panel holds a change that is not saved. Do you want to save it before closing?"),
    ENTRY(dlgUnencodable, Dialog, "dlgUnencodable",
          "The character \"%1\" (%2) %3 cannot be written in the encoding %4: in a comment a character "
          "reference is no character. Do you want to save this file in UTF-8 instead? No cancels the save "
          "and writes nothing."),
    ENTRY(dlgStopTransfer, Dialog, "StopTransfer",
          "A transfer with the receiver is running. Stop it and close the window?"),
    // A save to an existing file that is not the kind's own: %1 the file.
    ENTRY(dlgReplaceFile, Dialog, "ReplaceFile", "The file %1 exists already. Do you want to replace it?"),
    // The same when that file holds another kind: %1 the file, %2 its kind, %3 the kind saved.
    ENTRY(dlgReplaceOtherKind, Dialog, "ReplaceOtherKind",
          "The file %1 holds %2, not %3. Do you want to replace it with the %3?"),
    ENTRY(dlgHostKey, Dialog, "HostKey",
          "The receiver %1 shows an SSH host key that is not known yet, with the fingerprint %2. Compare it "
          "with the fingerprint the receiver itself shows. Do you trust this key and want to connect?"),
    ENTRY(dlgCmpCapt, Dialog, "CmpCapt", "Compare %1 with another list"),
    ENTRY(dlgCmpHint, Dialog, "CmpHint",
          "Choose the list to compare the %1 in the editor with: a file (or an entry of a ZIP archive) or "
          "the receiver's file, fetched only for the comparison."),
    ENTRY(dlgCmpFile, Dialog, "CmpFile", "Compare with a file…"),
    ENTRY(dlgCmpReceiver, Dialog, "CmpReceiver", "Compare with the receiver's file"),
    ENTRY(dlgCmpSides, Dialog, "CmpSides", "Mine: the %1 in the editor. Theirs: %2."),
    ENTRY(dlgCmpReceiverFile, Dialog, "CmpReceiverFile", "the receiver's file"),
    ENTRY(dlgCmpBase, Dialog, "CmpBase",
          "Base: the file as last opened or downloaded. A change made only in mine stays, one made only in "
          "theirs is taken, one made in both differently is a conflict and mine stays."),
    ENTRY(dlgCmpNoBase, Dialog, "CmpNoBase", "No base is kept for this kind: the comparison is two-way."),
    ENTRY(dlgCmpSummary, Dialog, "CmpSummary",
          "Entries: %1 added, %2 removed, %3 renamed, %4 changed. Transponders: %5 added, %6 removed, %7 "
          "changed, %8 switched on or off, %9 comments changed."),
    ENTRY(dlgCmpConflicts, Dialog, "CmpConflicts", "Conflicts: %1 (mine stays)."),
    ENTRY(dlgCmpEntryColumns, Dialog, "CmpEntryColumns",
          "Entry|State|Added|Removed|Changed|Switched|Comments"),
    ENTRY(dlgCmpTransColumns, Dialog, "CmpTransColumns", "Mine|Theirs|Difference|Merge"),
    ENTRY(dlgCmpStates, Dialog, "CmpStates",
          "added|removed|renamed|changed|kept|conflict|theirs is taken|mine stays|switched on|switched "
          "off|comment|absent"),
    ENTRY(dlgCmpTakeTrans, Dialog, "CmpTakeTrans", "Take theirs"),
    ENTRY(dlgCmpKeepTrans, Dialog, "CmpKeepTrans", "Keep mine"),
    ENTRY(dlgCmpTakeEntry, Dialog, "CmpTakeEntry", "Take their entry"),
    ENTRY(dlgCmpKeepEntry, Dialog, "CmpKeepEntry", "Keep my entry"),
    ENTRY(dlgCmpTakeAdditions, Dialog, "CmpTakeAdditions", "Take all additions"),
    ENTRY(dlgCmpTakeChanges, Dialog, "CmpTakeChanges", "Take all changes"),
    ENTRY(dlgCmpTakeAll, Dialog, "CmpTakeAll", "Take everything"),
    ENTRY(dlgCmpClose, Dialog, "CmpClose", "Close"),
    ENTRY(dlgCmpKind, Dialog, "CmpKind", "%1 holds %2, not %3: only lists of one kind compare."),
    ENTRY(dlgCmpZipEntry, Dialog, "CmpZipEntry", "Compare with %1 from the archive?"),
    ENTRY(dlgCmpZipNone, Dialog, "CmpZipNone", "The archive %1 holds no %2 file."),
    // F8 on several entries; %1 their number, "|" separates plural forms.
    ENTRY(dlgDeleteEntries, Dialog, "DeleteEntries",
          "Really delete the %1 selected entry with all its transponders?|Really delete the %1 selected "
          "entries with all their transponders?"),
    ENTRY(dlgKeepOnly, Dialog, "KeepOnly",
          "Keep only the selected entries (%1) and delete the others (%2) with all their transponders?"),
    ENTRY(dlgImportTitle, Dialog, "ImportTitle", "Import a tuning table or list:"),
    ENTRY(dlgImportFilter, Dialog, "ImportFilter", "All *.*|*|Lists *.ini|*.ini"),
    ENTRY(dlgExportTitle, Dialog, "ExportTitle",
          "Export the selected entries (a name ending in .csv: one CSV file; another name: a folder of DVBv5 "
          "tables):"),
    ENTRY(dlgExportFilter, Dialog, "ExportFilter", "CSV *.csv|*.csv|DVBv5 tables (a folder) *|*"),
    ENTRY(dlgSettingsTitle, Dialog, "SettingsTitle", "Open the receiver's settings file:"),
    ENTRY(dlgSettingsFilter, Dialog, "SettingsFilter", "Settings settings*|settings*|All *.*|*"),
    // The Import window: its title, controls and texts.
    ENTRY(dlgImpCaption, Dialog, "ImpCaption", "Import transponders"),
    ENTRY(dlgImpSearch, Dialog, "ImpSearch", "Find a table: name, country or position"),
    ENTRY(dlgImpFromFile, Dialog, "ImpFromFile", "From file..."),
    ENTRY(dlgImpInto, Dialog, "ImpInto", "Into the selected entry"),
    ENTRY(dlgImpOk, Dialog, "ImpOk", "Import"),
    ENTRY(dlgImpCancel, Dialog, "ImpCancel", "Cancel"),
    ENTRY(dlgImpOther, Dialog, "ImpOther", "Other"),
    // The preview of a table: %1 its name, %2 its transponders, %3 what the reader noted.
    ENTRY(dlgImpPreview, Dialog, "ImpPreview", "%1: %2 transponders, %3 notes"),
    // The satellite selection window.
    ENTRY(dlgDishCaption, Dialog, "DishCaption", "Select satellites"),
    ENTRY(dlgDishReceiver, Dialog, "DishReceiver", "The satellites my receiver uses"),
    ENTRY(dlgDishSettings, Dialog, "DishSettings", "Settings file..."),
    ENTRY(dlgDishFound, Dialog, "DishFound", "Tuners set up for: %1"),
    ENTRY(dlgDishNoSettings, Dialog, "DishNoSettings",
          "No settings file read: download one with the tuning file, or open it with \"Settings file...\"."),
    ENTRY(dlgDishEvery, Dialog, "DishAllSats", "every satellite (a positioner)"),
    ENTRY(dlgDishRange, Dialog, "DishRange", "Positions from (west negative):"),
    ENTRY(dlgDishTo, Dialog, "DishTo", "to:"),
    ENTRY(dlgDishBands, Dialog, "DishBands", "Bands:"),
    ENTRY(dlgDishSelect, Dialog, "DishSelect", "Select"),
    ENTRY(dlgDocContents, Dialog, "docContents", "Contents"),
    ENTRY(dlgDocPages, Dialog, "docPages", "Pages"),
    ENTRY(dlgDocFound, Dialog, "docFound", "Found"),
    ENTRY(dlgDocFind, Dialog, "docFind", "Find in the manual (Ctrl+F)"),
    ENTRY(dlgDocHits, Dialog, "docHits", "%1 found"),
    ENTRY(dlgDocHitPage, Dialog, "docHitPage", "Page %1: %2"),
    ENTRY(dlgDocPageOf, Dialog, "docPageOf", "of %1"),
    ENTRY(dlgDocPrevPage, Dialog, "docPrevPage", "Previous page (Page Up)"),
    ENTRY(dlgDocNextPage, Dialog, "docNextPage", "Next page (Page Down)"),
    ENTRY(dlgDocZoomIn, Dialog, "docZoomIn", "Zoom in (Ctrl++)"),
    ENTRY(dlgDocZoomOut, Dialog, "docZoomOut", "Zoom out (Ctrl+-)"),
    ENTRY(dlgDocFitWidth, Dialog, "docFitWidth", "Fit width"),
    ENTRY(dlgDocFitPage, Dialog, "docFitPage", "Fit page"),
    ENTRY(dlgDocBack, Dialog, "docBack", "Back (Alt+Left)"),
    ENTRY(dlgDocChapterPages, Dialog, "docChapterPages", "The pages and the grids"),
    ENTRY(dlgDocChapterEditing, Dialog, "docChapterEditing", "Editing"),
    ENTRY(dlgDocChapterReceiver, Dialog, "docChapterReceiver", "Receiver transfers"),
    ENTRY(dlgDocChapterAbout, Dialog, "docChapterAbout", "What Velmora is for"),
    ENTRY(msgDBEmptySt, Msg, "DBEmptySt", "Database is empty - nothing to store."),
    ENTRY(msgDBEmptyUp, Msg, "DBEmptyUp", "Database is empty - nothing to upload."),
    ENTRY(msgLogEmpty, Msg, "LogEmpty", "Log is empty - nothing to store."),
    ENTRY(msgNoATSCItem, Msg, nullptr, "First, get the appropriate ATSC item."),
    ENTRY(msgNoCableItem, Msg, nullptr, "First, get the appropriate Cable item."),
    ENTRY(msgNoSatItem, Msg, "NoSatItem", "First, get the appropriate satellite item."),
    ENTRY(msgNoTerrItem, Msg, nullptr, "First, get the appropriate Terrestrial item."),
    ENTRY(msgErrCon, Msg, "ErrCon", "Connection failed. Incorrect Username / Password."),
    ENTRY(msgErrTelnet, Msg, "ErrTelnet",
          "Failed to connect to receiver via telnet. Maybe the IP address is wrong."),
    ENTRY(msgErrExt, Msg, "ErrExt", "Error: The file being opened is not of type xml or zip."),
    ENTRY(msgErrNoXml, Msg, "ErrNoXml", "Error: The file being opened is not of type xml."),
    ENTRY(msgErrNoData, Msg, "ErrNoData", "Error: The xml file does not contain the expected data."),
    ENTRY(msgPlaceIntro, Msg, "PlaceIntro", "in line %1 of the intro comment"),
    ENTRY(msgPlaceEntry, Msg, "PlaceEntry", "in the comment of \"%1\""),
    ENTRY(msgPlaceTrans, Msg, "PlaceTrans", "in the comment of the transponder %1 of \"%2\""),
    ENTRY(msgPlaceBefore, Msg, "PlaceBefore", "in a comment before \"%1\""),
    ENTRY(msgPlaceEnd, Msg, "PlaceEnd", "in a comment after the last entry"),
    ENTRY(msgErrXmlLang, Msg, "ErrXmlLang",
          "Error: Languages.xml does not exist. The program will only use English."),
    ENTRY(msgErrXmlExp, Msg, "ErrXmlExp", "Explanation.xml does not exist. I can't load the parameters."),
    ENTRY(msgErrFileSat, Msg, "ErrFileSat", "Error: File does not contain satellite data."),
    ENTRY(msgErrFileLang, Msg, "ErrFileLang",
          "Error: File Languages.xml does not contain languages data. The program will only use English."),
    ENTRY(msgErrExpFlag, Msg, "ErrExpFlag",
          "The Explanation.xml file does not contain a paramflag entry. Flags values will not be loaded."),
    ENTRY(msgErrExpPolar, Msg, "ErrExpPolar",
          "The Explanation.xml file does not contain a parampolar entry. Polarization values will not be "
          "loaded."),
    ENTRY(msgErrExpFEC, Msg, "ErrExpFEC",
          "The Explanation.xml file does not contain a paramfec entry. FEC values will not be loaded."),
    ENTRY(msgErrExpSys, Msg, "ErrExpSys",
          "The Explanation.xml file does not contain a paramsys entry. System values will not be loaded."),
    ENTRY(
        msgErrExpMod, Msg, "ErrExpMod",
        "The Explanation.xml file does not contain a parammod entry. Modulation values will not be loaded."),
    ENTRY(msgErrExpPls, Msg, "ErrExpPls",
          "The Explanation.xml file does not contain a parampls entry. PLS Mode values will not be loaded."),
    ENTRY(msgErrExpInv, Msg, "ErrExpInv",
          "The Explanation.xml file does not contain a paraminv entry. Inversion values will not be loaded."),
    ENTRY(msgErrExpRoll, Msg, "ErrExpRoll",
          "The Explanation.xml file does not contain a paramroll entry. RollOff values will not be loaded."),
    ENTRY(msgErrExpPilot, Msg, "ErrExpPilot",
          "The Explanation.xml file does not contain a parampilot entry. Pilot values will not be loaded."),
    ENTRY(msgErrExpBandwidth, Msg, "ErrExpBandwidth",
          "The Explanation.xml file does not contain a parambandwidth entry. Bandwidth values will not be "
          "loaded."),
    ENTRY(msgErrExpConst, Msg, "ErrExpConst",
          "The Explanation.xml file does not contain a paramconst entry. Constellation values will not be "
          "loaded."),
    ENTRY(msgErrExpCodeRateHp, Msg, "ErrExpCodeRateHp",
          "The Explanation.xml file does not contain a paramcrate_hp entry. Code_Rate_Hp values will not be "
          "loaded."),
    ENTRY(msgErrExpCodeRateLp, Msg, "ErrExpCodeRateLp",
          "The Explanation.xml file does not contain a paramcrate_lp entry. Code_Rate_Lp values will not be "
          "loaded."),
    ENTRY(msgErrExpGuard, Msg, "ErrExpGuard",
          "The Explanation.xml file does not contain a paramgint entry. Guard interval values will not be "
          "loaded."),
    ENTRY(msgErrExpTMode, Msg, "ErrExpTMode",
          "The Explanation.xml file does not contain a paramtmode entry. Transmission mode values will not "
          "be loaded."),
    ENTRY(msgErrExpHierarchy, Msg, "ErrExpHierarchy",
          "The Explanation.xml file does not contain a paramhinf entry. Hierarchy information values will "
          "not be loaded."),
    ENTRY(msgErrExpAtsc, Msg, "ErrExpAtsc", "There is no Atsc section in the Explanation.xml file."),
    ENTRY(msgErrExpCables, Msg, "ErrExpCables", "There is no Cables section in the Explanation.xml file."),
    ENTRY(msgErrExpSatellites, Msg, "ErrExpSatellites",
          "There is no Satellites section in the Explanation.xml file."),
    ENTRY(msgErrExpTerrestrial, Msg, "ErrExpTerrestrial",
          "There is no Terrestrial section in the Explanation.xml file."),
    ENTRY(msgErrMultiEdit, Msg, "ErrMultiEdit",
          "You cannot edit multiple items at the same time, select only one."),
    ENTRY(msgErrOtherAttr, Msg, "ErrOtherAttr", "Other attributes: \"%1\" is not written as name=\"value\"."),
    ENTRY(msgErrOtherAttrColumn, Msg, "ErrOtherAttrColumn",
          "Other attributes: \"%1\" has a field of its own in the panel; change it there."),
    ENTRY(msgErrOtherAttrTwice, Msg, "ErrOtherAttrTwice", "Other attributes: \"%1\" is given twice."),
    ENTRY(msgClipEmpty, Msg, "ClipEmpty", "Clipboard is empty or contains no text."),
    ENTRY(msgClipNoTrans, Msg, "ClipNoTrans", "Clipboard does not contain data about transponders."),
    ENTRY(msgErrDocPdf, Msg, "ErrDocPdf", "User manual file not found."),
    ENTRY(msgErrDocModule, Msg, "ErrDocModule", "The documentation window could not be loaded:"),
    ENTRY(msgNoPagesPdf, Msg, "NoPagesPdf", "There is no file named User Guide.pdf in the Doc directory"),
    ENTRY(msgErrEmptyFile, Msg, "ErrEmptyFile", "Error: The file being opened is empty."),
    ENTRY(msgErrFolder, Msg, "ErrFolder", "Error: A folder was given where a file is expected."),
    ENTRY(msgErrNotRegular, Msg, "ErrNotRegular",
          "Error: The file being opened is not a regular file (a pipe, a device or a socket)."),
    ENTRY(msgErrUtf32, Msg, "ErrUtf32",
          "Error: The file being opened is written in UTF-32, which is not read. Save it as UTF-8."),
    ENTRY(msgErrNotAscii, Msg, "ErrNotAscii",
          "Error: The file being opened is written in an encoding whose bytes are not those of ASCII text "
          "(such as EBCDIC), which is not read. Save it as UTF-8."),
    ENTRY(msgErrDoctype, Msg, "ErrDoctype",
          "Error: The file being opened holds a document type declaration (<!DOCTYPE>), which tuning files "
          "do not use. It is not read."),
    ENTRY(msgErrZip, Msg, "ErrZip", "Error: The file being opened is not a readable ZIP archive."),
    ENTRY(msgErrZipEntries, Msg, "ErrZipEntries", "These entries of the archive could not be read:"),
    ENTRY(msgErrNumber, Msg, "ErrNumber", "%1, line %2, %3, attribute %4: '%5' is not a whole number."),
    ENTRY(msgErrRange, Msg, "ErrRange", "%1, line %2, %3, attribute %4: '%5' is out of range."),
    ENTRY(msgErrBoolean, Msg, "ErrBoolean",
          "%1, line %2, %3, attribute %4: '%5' is not a valid boolean value."),
    ENTRY(msgEntrySat, Msg, "EntrySat", "satellite"),
    ENTRY(msgEntryCable, Msg, "EntryCable", "cable network"),
    ENTRY(msgEntryTerr, Msg, "EntryTerr", "terrestrial region"),
    ENTRY(msgEntryAtsc, Msg, "EntryAtsc", "ATSC region"),
    ENTRY(msgRecRefused, Msg, "RecRefused",
          "The receiver refuses the connection on this port: the service is switched off on the receiver, or "
          "the port is wrong. The address itself answers."),
    ENTRY(msgRecNoAnswer, Msg, "RecNoAnswer",
          "The receiver cannot be reached: it did not answer in time. Check the IP address and the network."),
    ENTRY(msgRecBroken, Msg, "RecBroken",
          "The transfer was broken off: the connection to the receiver was lost or the receiver refused the "
          "transfer."),
    ENTRY(msgRecTimeout, Msg, "RecTimeout",
          "Time-out: the receiver did not answer as expected within the time limit, so the step was ended."),
    ENTRY(msgRecNotTuning, Msg, "RecNotTuning",
          "The file downloaded from the receiver is not a tuning file; nothing was loaded."),
    ENTRY(msgRecOldKept, Msg, "RecOldKept", "The receiver keeps its previous file; it was not changed."),
    ENTRY(msgRecStopped, Msg, "RecStopped", "The transfer was stopped."),
    // A detail panel's field that refused its text: %1 its caption, %2 the text, %3 and %4 the limits.
    ENTRY(msgErrFieldNumber, Msg, "ErrFieldNumber", "%1 '%2' is not a whole number."),
    ENTRY(msgErrFieldRange, Msg, "ErrFieldRange",
          "%1 '%2' is out of range: a value from %3 to %4 is expected."),
    // %1 the entry, %2 the values the two transponders share, named as the panel names them.
    ENTRY(msgErrKeyViolation, Msg, "ErrKeyViolation",
          "Key violation: \"%1\" already has a transponder with the same values: %2."),
    // After an open: %1 the number of transponders that repeat another one of their entry exactly,
    // %2 each of them as "entry: values" (the values as the grid shows them), parted by "; ". "|"
    // separates plural forms.
    ENTRY(msgDuplicates, Msg, "Duplicates",
          "%1 transponder repeats another one of the same entry exactly; the receiver scans it twice. "
          "It is kept as the file has it: %2.|"
          "%1 transponders repeat another one of the same entry exactly; the receiver scans them twice. "
          "They are kept as the file has them: %2."),
    // The same in the window, which marks those rows in the grid.
    ENTRY(msgDuplicatesMarked, Msg, "DuplicatesMarked",
          "%1 transponder repeats another one of the same entry exactly; the receiver scans it twice. "
          "It is kept as the file has it and marked in the grid: %2.|"
          "%1 transponders repeat another one of the same entry exactly; the receiver scans them twice. "
          "They are kept as the file has them and marked in the grid: %2."),
    // A pasted line that names an attribute only another kind's transponders have: %1 that kind's
    // entry noun, %2 this list's, %3 the line.
    ENTRY(
        msgPasteOtherKind, Msg, "PasteOtherKind",
        "This line holds a transponder of another kind (%1) than this list (%2); nothing was pasted from it: "
        "%3"),
    // A file of the recent files list that is not there any more; %1 its path.
    ENTRY(msgErrRecentGone, Msg, "ErrRecentGone",
          "The file %1 is not there any more. It leaves the list of recent files."),
    // A command (or the start) stopped by a failure the program does not know by name.
    ENTRY(msgErrCommand, Msg, "ErrCommand",
          "The program met an unexpected failure and stopped what it was doing. Check the data before you "
          "save it."),
    ENTRY(msgRecHostUnknown, Msg, "RecHostUnknown",
          "The receiver cannot be reached: its name is not known on this network. Check the IP address or "
          "host name."),
    ENTRY(msgRecFolderMissing, Msg, "RecFolderMissing",
          "The folder is not on the receiver. Check the folder of the tuning files on the Receiver page."),
    ENTRY(msgRecDiskFull, Msg, "RecDiskFull", "The receiver's disk is full: there is no room for the file."),
    ENTRY(msgRecHostKeyUnknown, Msg, "RecHostKeyUnknown",
          "The receiver's SSH host key is not known and was not accepted, so nothing was sent. The "
          "connection log shows its fingerprint."),
    ENTRY(msgRecHostKeyChanged, Msg, "RecHostKeyChanged",
          "Warning: the receiver's SSH host key has changed. Another device may be answering at this "
          "address. Nothing was sent. If the receiver was set up anew, remove its old key from the "
          "known_hosts file and connect again."),
    ENTRY(msgRecStillStopped, Msg, "RecStillStopped",
          "The receiver's software is stopped and could not be started again. Start it with the remote "
          "control (the standby button), or switch the receiver off and on at its power switch."),
    ENTRY(msgRecNotReloaded, Msg, "RecNotReloaded",
          "The receiver holds the new file, but its web interface did not reload the transponders. Restart "
          "the receiver's software to use the new file."),
    ENTRY(msgRecWebLogin, Msg, "RecWebLogin",
          "The receiver's web interface refused the user name or the password."),
    ENTRY(msgChkTransponder, Msg, "ChkTransponder", "transponder %1"),
    ENTRY(msgChkInactive, Msg, "ChkInactive", "inactive transponder %1"),
    ENTRY(msgChkReceiverSkips, Msg, "ChkReceiverSkips", "%1 is missing: the receiver skips this transponder"),
    ENTRY(msgChkReceiverSkipsZero, Msg, "ChkReceiverSkipsZero",
          "%1 is %2: the receiver cannot tune this transponder"),
    ENTRY(msgChkUnknownCode, Msg, "ChkUnknownCode", "%1 %2 is no code the receiver knows"),
    ENTRY(msgChkDuplicateTransponder, Msg, "ChkDuplicateTransponder",
          "repeats transponder %3 exactly: the receiver scans it twice"),
    ENTRY(msgChkDuplicatePosition, Msg, "ChkDuplicatePosition",
          "position %2 is also that of %3: the receiver keeps one list per position and mixes the two"),
    ENTRY(msgChkDuplicateName, Msg, "ChkDuplicateName",
          "%3 has the same name: the receiver's scan setup cannot tell the two apart"),
    ENTRY(msgChkPositionRange, Msg, "ChkPositionRange",
          "position %2 lies outside -1800 to 1800 (tenths of a degree, west negative): it is the place %3"),
    ENTRY(msgChkNamePosition, Msg, "ChkNamePosition", "the name says %3, the position is %2"),
    ENTRY(msgChkFrequencyBand, Msg, "ChkFrequencyBand", "%1 %2 lies in no band of this kind (%3)"),
    ENTRY(msgChkFrequencyUnit, Msg, "ChkFrequencyUnit", "%1 %2 looks like another unit: did you mean %3?"),
    ENTRY(msgChkFrequencyUnitReceiver, Msg, "ChkFrequencyUnitReceiver",
          "%1 %2 has more than six digits: the receiver reads %3"),
    ENTRY(msgChkSymbolRateRange, Msg, "ChkSymbolRateRange", "%1 %2 lies outside %3"),
    ENTRY(msgChkSymbolRateUnit, Msg, "ChkSymbolRateUnit", "%1 %2 looks like kS/s: did you mean %3?"),
    ENTRY(msgChkSystemModulation, Msg, "ChkSystemModulation",
          "DVB-S cannot carry %3: the system must be DVB-S2"),
    ENTRY(msgChkModulationFec, Msg, "ChkModulationFec", "DVB-S2 with %3 has no FEC %2"),
    ENTRY(msgChkDvbsFec, Msg, "ChkDvbsFec", "DVB-S has no FEC %2"),
    ENTRY(msgChkMultistreamWithoutS2, Msg, "ChkMultistreamWithoutS2",
          "%1 %2 belongs to DVB-S2, but the system is DVB-S"),
    ENTRY(msgChkPlpOnDvbt, Msg, "ChkPlpOnDvbt", "plp_id %2 on DVB-T: only DVB-T2 has physical layer pipes"),
    ENTRY(msgChkSameFrequencyNoId, Msg, "ChkSameFrequencyNoId",
          "shares its frequency with transponder %3 and nothing (stream id, PLS, PLP) tells them apart"),
    ENTRY(msgChkInactiveDuplicate, Msg, "ChkInactiveDuplicate", "repeats active transponder %3"),
    ENTRY(msgChkDidYouMean, Msg, "ChkDidYouMean", "%1 — did you mean %2? Press %3."),
    ENTRY(msgErrLimit, Msg, "ErrLimit",
          "Error: The file %1 is not read: line %2 has %3. No real tuning file comes near this bound; the "
          "file is damaged or was made to hold the program up."),
    ENTRY(msgLimAttributes, Msg, "LimAttributes", "more than %1 attributes on one element"),
    ENTRY(msgLimDepth, Msg, "LimDepth", "elements nested more than %1 deep"),
    ENTRY(msgLimValue, Msg, "LimValue", "an attribute value longer than %1 bytes"),
    ENTRY(msgLimComment, Msg, "LimComment", "a comment or processing instruction longer than %1 bytes"),
    ENTRY(msgLimTag, Msg, "LimTag", "a start tag longer than %1 bytes"),
    ENTRY(msgErrMarkDecl, Msg, "ErrMarkDecl",
          "Error: The file being opened starts with a byte-order mark of one encoding but declares another "
          "encoding. It is not read, because either could be wrong."),
    ENTRY(msgErrLoop, Msg, "ErrLoop",
          "Error: The file being opened is a symbolic link that leads round in a loop."),
    ENTRY(msgErrZipBudget, Msg, "ErrZipBudget",
          "the archive unpacks to more than %1 MB in all; this entry and the ones after it are not opened."),
    ENTRY(msgOpenStopped, Msg, "OpenStopped", "The open was stopped. What was open before stays as it was."),
    ENTRY(msgOpenStop, Msg, "OpenStop", "Stop"),
    ENTRY(msgErrRecentSpecial, Msg, "ErrRecentSpecial",
          "%1 is not a regular file (a pipe, a device or a socket), so it is not opened. It leaves the list "
          "of recent files."),
    ENTRY(msgErrRecentLoop, Msg, "ErrRecentLoop",
          "%1 is a symbolic link that leads round in a loop. It leaves the list of recent files."),
    ENTRY(msgErrLangBroken, Msg, "ErrLangBroken",
          "Error: Languages.xml is broken at line %1, so it is not read. The program will only use English."),
    ENTRY(msgErrLangLarge, Msg, "ErrLangLarge",
          "Error: Languages.xml is larger than %1 MB, so it is not read. The program will only use English."),
    ENTRY(msgErrExpBroken, Msg, "ErrExpBroken",
          "Explanation.xml is broken at line %1, so it is not read. I can't load the parameters."),
    ENTRY(msgErrExpLarge, Msg, "ErrExpLarge",
          "Explanation.xml is larger than %1 MB, so it is not read. I can't load the parameters."),
    // Notes of an import: %1 the file, %2 its line, then the key, the value or the field.
    ENTRY(msgImpUnknownKey, Msg, "ImpUnknownKey",
          "%1, line %2: the key %3 has no place in a tuning file; it was left out."),
    ENTRY(msgImpNoCode, Msg, "ImpNoCode",
          "%1, line %2: %3 = %4 has no code in the receiver's files; the value was left out."),
    ENTRY(msgImpNotNumber, Msg, "ImpNotNumber",
          "%1, line %2: %3 = %4 is not a whole number in range; the value was left out."),
    ENTRY(msgImpNoKind, Msg, "ImpNoKind",
          "%1, line %2: no tuning file holds the delivery system %3; the transponder was skipped."),
    ENTRY(msgImpOtherKind, Msg, "ImpOtherKind",
          "%1, line %2: a transponder of %3 among those of %4; it was skipped."),
    ENTRY(msgImpMissing, Msg, "ImpMissing", "%1, line %2: a transponder without %3; it was skipped."),
    ENTRY(msgImpNotLine, Msg, "ImpNotLine", "%1, line %2: \"%3\" is no line of the format; it was left out."),
    ENTRY(msgImpField, Msg, "ImpField", "%1, line %2: field %3 \"%4\" was not understood; it was left out."),
    ENTRY(msgImpCount, Msg, "ImpCount",
          "%1: the count of the list (%2) differs from the transponder lines found (%3)."),
    ENTRY(msgImpOutside, Msg, "ImpOutside",
          "%1, line %2: %3 stands outside any transponder; it was left out."),
    ENTRY(msgImpFileRead, Msg, "ImpFileRead", "The file %1 cannot be read: %2"),
    ENTRY(msgImpTooLarge, Msg, "ImpTooLarge", "%1 is larger than %2 MB; it is no table of transponders."),
    ENTRY(msgImpKindDiffers, Msg, "ImpKindDiffers",
          "%1 holds %2 transponders, not %3; import it on its own."),
    ENTRY(msgImpSummary, Msg, "ImpSummary",
          "%1 transponders imported, %2 new entries, %3 duplicates skipped."),
    ENTRY(msgImpEmpty, Msg, "ImpEmpty", "%1 holds no transponder a tuning file can take."),
    ENTRY(msgImpNoTables, Msg, "ImpNoTables",
          "No tuning tables are installed in %1. Install the package dtv-scan-tables, or import a file with "
          "\"From file...\"."),
    ENTRY(msgExpDone, Msg, "ExpDone", "%1 entries with %2 transponders written to %3."),
    ENTRY(msgExpLeftOut, Msg, "ExpLeftOut",
          "%1 has no place in the format; it was left out of %2 transponders."),
    ENTRY(msgExpFolder, Msg, "ExpFolder", "The folder %1 cannot be made: %2"),
    ENTRY(msgDishNone, Msg, "DishNone", "The settings file names no satellite of any tuner."),
    ENTRY(msgDishEvery, Msg, "DishEvery",
          "A tuner has a positioner that reaches every satellite; every satellite stays selected."),
    ENTRY(msgDishSelected, Msg, "DishSelected",
          "%1 satellites selected. Delete the others with \"Keep only selected\"."),
    ENTRY(msgImpUnknownFormat, Msg, "ImpUnknownFormat",
          "%1 is neither a DVBv5 tuning table nor an .ini satellite list."),
    ENTRY(msgImpOutExists, Msg, "ImpOutExists",
          "%1 exists already; add to it with --into, or name a new file."),
    // Under the empty transponder grid of an entry that has none yet.
    ENTRY(msgTransNoneHint, Msg, "TransNoneHint",
          "No transponders yet. Add one with Insert or F9, or paste transponder lines with Ctrl+V."),
    // Under the empty grids of a kind whose file is open but holds no entries.
    ENTRY(msgEntryNoneHint, Msg, "EntryNoneHint",
          "No entries yet. Add one on the entry page with Insert or F9, then fill its transponder page "
          "with Insert, F9 or transponder lines pasted with Ctrl+V."),
    // %1 the caption of the position box, %2 what was typed.
    ENTRY(msgErrPosition, Msg, "ErrPosition",
          "%1 '%2' is not a position. Give it in tenths of a degree, east positive, west negative: 192 "
          "for 19.2°E, -300 for 30.0°W."),
    ENTRY(linDownStart, Lines, "DownStart", "Starting an ftp connection to the receiver "),
    ENTRY(linFtpConTime, Lines, "FtpConTime", "Waiting for connection - maximum 15s."),
    ENTRY(linFtpConOK, Lines, "FtpConOK", "Connection to receiver established."),
    ENTRY(linFtpDownAXml, Lines, "FtpDownAXml", "I am downloading the atsc.xml file."),
    ENTRY(linFtpDownCXml, Lines, "FtpDownCXml", "I am downloading the cables.xml file."),
    ENTRY(linFtpDownSXml, Lines, "FtpDownSXml", "I am downloading the satellites.xml file."),
    ENTRY(linFtpDownTXml, Lines, "FtpDownTXml", "I am downloading the terrestrial.xml file."),
    ENTRY(linFtpDownSet, Lines, "FtpDownSet", "I am downloading the settings file."),
    ENTRY(linFtpDownAOK, Lines, "FtpDownAOK", "atsc.xml and settings files downloaded successfully."),
    ENTRY(linFtpDownCOK, Lines, "FtpDownCOK", "cables.xml and settings files downloaded successfully."),
    ENTRY(linFtpDownSOK, Lines, "FtpDownSOK", "satellites.xml and settings files downloaded successfully."),
    ENTRY(linFtpDownTOK, Lines, "FtpDownTOK", "terrestrial.xml and settings files downloaded successfully."),
    ENTRY(linReadAXml, Lines, "ReadAXml",
          "I am loading the contents of the atsc.xml file into the database."),
    ENTRY(linReadCXml, Lines, "ReadCXml",
          "I am loading the contents of the cables.xml file into the database."),
    ENTRY(linReadSXml, Lines, "ReadSXml",
          "I am loading the contents of the satellites.xml file into the database."),
    ENTRY(linReadTXml, Lines, "ReadTXml",
          "I am loading the contents of the terrestrial.xml file into the database."),
    ENTRY(linSaveIni, Lines, "SaveIni", "I save the connection data in the Velmora.ini file."),
    ENTRY(linDownEnd, Lines, "DownEnd", "Ending the ftp connection to the receiver "),
    ENTRY(linErrFtp, Lines, "ErrFtp", "FTP connection to receiver failed."),
    ENTRY(linErrPathAXml, Lines, "ErrPathAXml", "atsc.xml file not found."),
    ENTRY(linErrPathCXml, Lines, "ErrPathCXml", "cables.xml file not found."),
    ENTRY(linErrPathSXml, Lines, "ErrPathSXml", "satellites.xml file not found."),
    ENTRY(linErrPathTXml, Lines, "ErrPathTXml", "terrestrial.xml file not found."),
    ENTRY(linErrPathSet, Lines, "ErrPathSet", "Settings file not found."),
    ENTRY(linUpAStart, Lines, "UpAStart", "I start uploading the atsc.xml file to the receiver "),
    ENTRY(linUpCStart, Lines, "UpCStart", "I start uploading the cables.xml file to the receiver "),
    ENTRY(linUpSStart, Lines, "UpSStart", "I start uploading the satellites.xml file to the receiver "),
    ENTRY(linUpTStart, Lines, "UpTStart", "I start uploading the terrestrial.xml file to the receiver "),
    ENTRY(linWriteXml, Lines, "WriteXml", "I am converting the database to xml format."),
    ENTRY(linTelnetCon, Lines, "TelnetCon",
          "I'm trying to communicate with the telnet protocol - I wait a maximum of 15 seconds."),
    ENTRY(linTelnetConOK, Lines, "TelnetConOK", "The receiver communicates via the telnet protocol."),
    ENTRY(linTelnetNo, Lines, "TelnetNo", "The receiver does not respond to the telnet protocol."),
    ENTRY(linUpEnd, Lines, "UpEnd", "I am ending communication with the receiver "),
    ENTRY(linTelnetLogin, Lines, "TelnetLogin",
          "I'm trying to log in to the receiver - I wait a maximum of 15 seconds."),
    ENTRY(linTelnetNoLog, Lines, "TelnetNoLog",
          "Receiver rejected username/password credentials via telnet."),
    ENTRY(linUserOK, Lines, "UserOK", "Login went without errors."),
    ENTRY(linCmd4, Lines, "Cmd4", "I am sending a command to stop Enigma (init 4)."),
    ENTRY(linCmd4Yes, Lines, "Cmd4Yes", "Enigma is stopped (init 4)."),
    ENTRY(linCmd4No, Lines, "Cmd4No", "Enigma did not accept the command to stop."),
    ENTRY(linFtpUpAXml, Lines, "FtpUpAXml", "I am sending the atsc.xml file to the receiver."),
    ENTRY(linFtpUpCXml, Lines, "FtpUpCXml", "I am sending the cables.xml file to the receiver."),
    ENTRY(linFtpUpSXml, Lines, "FtpUpSXml", "I am sending the satellites.xml file to the receiver."),
    ENTRY(linFtpUpTXml, Lines, "FtpUpTXml", "I am sending the terrestrial.xml file to the receiver."),
    ENTRY(linFtpUpAXmlYes, Lines, "FtpUpAXmlYes", "The atsc.xml file is loaded in the receiver."),
    ENTRY(linFtpUpCXmlYes, Lines, "FtpUpCXmlYes", "The cables.xml file is loaded in the receiver."),
    ENTRY(linFtpUpSXmlYes, Lines, "FtpUpSXmlYes", "The satellites.xml file is loaded in the receiver."),
    ENTRY(linFtpUpTXmlYes, Lines, "FtpUpTXmlYes", "The terrestrial.xml file is loaded in the receiver."),
    ENTRY(linFtpUpAXmlNo, Lines, "FtpUpAXmlNo", "Failed to upload the atsc.xml file to the receiver."),
    ENTRY(linFtpUpCXmlNo, Lines, "FtpUpCXmlNo", "Failed to upload the cables.xml file to the receiver."),
    ENTRY(linFtpUpSXmlNo, Lines, "FtpUpSXmlNo", "Failed to upload the satellites.xml file to the receiver."),
    ENTRY(linFtpUpTXmlNo, Lines, "FtpUpTXmlNo", "Failed to upload the terrestrial.xml file to the receiver."),
    ENTRY(linRecRst, Lines, "RecRst", "I am sending a command to restart the receiver (init 6)."),
    ENTRY(linRecRstYes, Lines, "RecRstYes", "The receiver will restart."),
    ENTRY(linRecRstNo, Lines, "RecRstNo", "Receiver restart failed."),
    ENTRY(linBackup, Lines, "Backup", "The receiver's current file was kept as: "),
    ENTRY(linNoBackup, Lines, "NoBackup", "The receiver has no such file yet; there is nothing to keep."),
    ENTRY(linRecRestarting, Lines, "RecRestarting",
          "The receiver closed the connection after the restart command: it is restarting."),
    ENTRY(linSshStart, Lines, "SshStart", "Starting an SSH connection to the receiver "),
    ENTRY(linRemoteFile, Lines, "RemoteFile", "The receiver's file: "),
    ENTRY(linLeftover, Lines, "Leftover", "Removed what an earlier upload left on the receiver: "),
    ENTRY(linCmd3, Lines, "Cmd3", "I am sending a command to start Enigma again (init 3)."),
    ENTRY(linCmd3Yes, Lines, "Cmd3Yes", "Enigma is starting again (init 3)."),
    ENTRY(linCmd3No, Lines, "Cmd3No", "Enigma did not accept the command to start again."),
    ENTRY(linReload, Lines, "Reload", "I am asking the receiver's web interface to reload the transponders."),
    ENTRY(linReloadYes, Lines, "ReloadYes", "The receiver has reloaded the transponders."),
    ENTRY(linReloadNo, Lines, "ReloadNo", "The web interface did not reload the transponders."),
    ENTRY(linRetry, Lines, "Retry", "The restart is tried again in a few seconds."),
    ENTRY(linNoRestart, Lines, "NoRestart",
          "The receiver was neither stopped nor restarted; it reads the new file at its next start."),
    ENTRY(linHostKeyShown, Lines, "HostKeyShown", "The receiver's SSH host key: "),
    ENTRY(linHostKeyAccepted, Lines, "HostKeyAccepted", "The SSH host key was accepted and is kept in: "),
    ENTRY(linModeNotKept, Lines, "ModeNotKept",
          "The access rights of the receiver's previous file could not be given to the new one; it has the "
          "receiver's usual rights."),
    ENTRY(linErrSsh, Lines, "ErrSsh", "SSH connection to receiver failed."),
    ENTRY(linSshEnd, Lines, "SshEnd", "Ending the SSH connection to the receiver "),
}};

#undef ENTRY

// Compares the value of each row's Msg with the row's own position. The functions below use a Msg
// directly as an index, into the table and into the array of current texts, so one row out of
// place would make every lookup after it answer with a neighbour's text. For example, sbStatus is
// the fourth row, so its Msg value must be 3.
constexpr bool inEnumOrder() {
    // Stops at the first mismatch. If a new enumerator is appended at the end of Msg but its row
    // is put at position 3, row 3 carries the last value instead of 3 and the answer is false.
    // Rows that are merely missing at the end show up too: the unfilled elements of the array have
    // a zero Msg, which matches position 0 alone.
    for (std::size_t i = 0; i < kEntries.size(); ++i)
        if (static_cast<std::size_t>(kEntries[i].msg) != i)
            return false;
    // Reached only when position and value agreed for all rows, which also means that no Msg has
    // two rows, since one value cannot equal two positions.
    return true;
}
// The check runs in the compiler, so a misplaced row stops the build and costs nothing at run
// time. To add a message, put its enumerator and its ENTRY line at the same place in both lists.
// The check looks at order only: a wrong group, a misspelt key or a wrong English text passes it.
static_assert(inEnumOrder(), "catalogue table out of step with Msg");

// Until the message group is filled for the first time there is no "Error: " in front: this is the
// text shown when the language file is missing at the very first load.
constexpr const char* kErrXmlLangStart = "Languages.xml does not exist. The program will only use English.";

using Texts = std::array<std::string, kCatalogueSize>;

// Writes the wording that holds before any language is applied. It works on the array it is given
// and must not call texts() or text() itself: it also runs while the static array inside texts()
// is still being built, and entering that initialisation a second time from within is undefined
// behaviour.
void setStartTexts(Texts& texts) {
    // Covers rows with and without a key alike. For the three rows whose key is null
    // (msgNoATSCItem, msgNoCableItem and msgNoTerrItem) this is the only place that gives them a
    // text, because the group fill passes over them. They therefore read the same in every
    // language.
    for (const CatalogueEntry& entry : kEntries)
        texts[static_cast<std::size_t>(entry.msg)] = entry.english;
    // Has to follow the loop, which has just put the table's wording, the one beginning with
    // "Error: ", into this same slot. Run before it, this line would have no effect. The row does
    // have a key, so the first fill of the Msg group replaces the shorter text, with a translation
    // or with the table's English.
    texts[static_cast<std::size_t>(Msg::msgErrXmlLang)] = kErrXmlLangStart;
}

// Gives access to the one array of current texts that the reading and the filling functions share.
// Being a static inside a function, it is built at the first call, so code that runs during the
// start of the program can ask for a text without depending on the order in which source files are
// initialised. The language makes that first construction thread-safe, but later access has no
// lock: a language change must not run while another thread reads texts.
Texts& texts() {
    // The lambda is called on the spot and runs once for the whole program. Later calls skip it,
    // so a language already applied is not overwritten with the start texts.
    static Texts storage = [] {
        // The strings begin empty, and the next call fills every slot, because the checked table
        // has exactly one row for each position. No text is ever seen empty merely for want of a
        // first language change.
        Texts start;
        setStartTexts(start);
        return start;
    }();
    // A reference, not a copy, so what a fill writes is what the next reader sees. The array lives
    // until the program's static objects are destroyed. Destructors of statics that may run after
    // that point must not ask for a text.
    return storage;
}

// Refreshes the texts of one group and leaves the other groups as they are. Each keyed row of the
// group gets either what the lookup returns or its English text, so nothing of the language
// applied before survives in the group, even when the new language is incomplete. It can be
// repeated freely: the result depends on the lookup and the table, not on what the array held.
void fillGroup(MsgGroup group, const LanguageLookup& lookup) {
    // Fetching the array here also builds it if no one has asked for a text yet, so a language may
    // be applied before the first read. The start texts are then in place first, including those
    // of the rows this function skips.
    Texts& current = texts();
    // Walks the full table instead of a range, since a group is marked on each row and nothing
    // checks that its rows stand together. A new row may therefore be placed anywhere, as long as
    // the enumerator order agrees. With a few hundred rows and five fills per language change the
    // repeated walk is of no weight.
    for (const CatalogueEntry& entry : kEntries) {
        // The null test has to come before the lookup below, because the key is turned into a
        // std::string_view there, and making one from a null pointer is undefined behaviour. A
        // null key marks a text that the language file does not provide; its slot keeps the
        // English it got at the start.
        if (entry.group != group || entry.key == nullptr)
            continue;
        // Refers to the slot itself, so both branches below write straight into the shared array.
        // The index comes from the row's Msg and not from a loop counter; the two are equal by the
        // compile-time check.
        std::string& target = current[static_cast<std::size_t>(entry.msg)];
        // Only a missing value leads to the English text. A key that is present but empty counts
        // as found and empties the slot. In the Window group the version text is put in front, so
        // a found " - dokumentacja" becomes the version text followed by " - dokumentacja". The
        // English branch adds nothing, because the Window rows already contain the version text
        // through literal concatenation. In the other groups the found string is moved, which is
        // fine as it is not used again.
        if (std::optional<std::string> found = lookUpKey(lookup, groupName(entry.group), entry.key))
            // A translated caption brings its own separator after the version text.
            target = group == MsgGroup::Window ? VELMORA_VERSION_TEXT + *found : std::move(*found);
        else
            target = entry.english;
    }
}

} // namespace

// Hands out the fixed table, not the current wording: the english member of a row stays English
// whatever language is applied, and text() is the way to the wording in use. The elements are in
// Msg order, so element 3 belongs to the Msg of value 3. The span points at constant data that
// lasts for the whole program, so it may be kept.
std::span<const CatalogueEntry> catalogueEntries() {
    return kEntries;
}

// Gets the row by position instead of searching for it, which rests on the table being in
// enumerator order. Use it for the fixed facts about a message, such as its key or group. The
// reference stays valid for the whole program and is not touched by a language change.
const CatalogueEntry& catalogueEntry(Msg msg) {
    // The index is not checked at run time. The argument has to be a real enumerator; a number
    // cast to Msg from elsewhere needs a range check against kCatalogueSize first.
    return kEntries[static_cast<std::size_t>(msg)];
}

// Gives the name under which a group is asked for in the language lookup. The spelling is
// therefore part of the file format: changing one of these literals would make the lookup miss
// every key of the group, and all its texts would fall back to English without any message. The
// returned views point at string literals and never expire.
std::string_view groupName(MsgGroup group) {
    // There is no default label, so compilers that warn about unhandled enumerators can point here
    // when MsgGroup grows. A new group needs a case here and also an apply function of its own at
    // the end of the file, or its texts would stay at their start wording.
    switch (group) {
    case MsgGroup::Window:
        return "Window";
    case MsgGroup::StatusBar:
        return "StatusBar";
    case MsgGroup::Dialog:
        return "Dialog";
    case MsgGroup::Msg:
        return "Msg";
    case MsgGroup::Lines:
        return "Lines";
    }
    // Reached only by a value that is none of the five enumerators, for example one made by a
    // cast. The view is empty and its data pointer is null, so it must not be handed to a function
    // that expects a C string.
    return {};
}

// Returns the wording in use at the moment of the call. The reference itself stays good, as the
// slot never moves, but a language change or a reset writes a new string into it. Copy the text if
// it must stay as it was, and do not keep a c_str() pointer across a change, since the assignment
// may free the old buffer. For a message with placeholders this is the raw pattern with its %1
// still in it.
const std::string& text(Msg msg) {
    // Works for every enumerator without a test for a missing text, because each slot is filled
    // from the moment the array exists. As with the table, the index is taken as it comes and is
    // not checked.
    return texts()[static_cast<std::size_t>(msg)];
}

// Fills the placeholders of the current wording and returns a new string, which a later language
// change does not affect. The arguments go by number, not by order of appearance, so a translation
// may put %2 before %1. Some patterns skip a number: msgChkDvbsFec, "DVB-S has no FEC %2", uses
// only the second argument, and the caller still has to pass one in first place to keep the
// numbering right.
std::string formatText(Msg msg, std::initializer_list<std::string_view> args) {
    // The whole text goes in as it stands. For a message with plural forms, such as sbCheckErrors
    // with "%1 error|%1 errors", that includes both forms and the "|" between them; no form is
    // chosen in this function. The argument views are needed only during the call, so temporaries
    // in the braces of the caller are fine.
    return fillPlaceholders(text(msg), args);
}

// Finds a message by the name of its enumerator, which the table holds as text because the ENTRY
// macro turns its first argument into a string. This is not the key of the language file, and the
// two often differ: "dlgTransF8" is found, while its key "TransF8" is not. The match is exact,
// upper and lower case included.
std::optional<Msg> msgByName(std::string_view name) {
    // A plain search from the front, as the table is ordered by enumerator and not by name. The
    // comparison is by characters, so the name may come from any buffer and need not end in a
    // zero. Enumerator names are unique, so the first match is the only one.
    for (const CatalogueEntry& entry : kEntries)
        if (name == entry.name)
            return entry.msg;
    // An unknown name is an ordinary result and not an error. The caller has to test the optional
    // before using it; an empty name ends here too, since no row has one.
    return std::nullopt;
}

// Puts all five groups back to the wording of the program's start, whatever was applied before.
// This is not quite the same as applying a lookup that finds nothing: here msgErrXmlLang goes back
// to its start text without "Error: ", while applyMessageTexts with an empty lookup gives the
// table's text with it.
void resetToDefaults() {
    // The same helper that builds the array at first use, so the two states cannot differ. If this
    // is the very first access, the array is built and then filled a second time with the same
    // texts, which does no harm.
    setStartTexts(texts());
}

// Supplies a lookup that has no key at all, for use where no language file is to be had. Passed to
// the five apply functions, it turns every keyed text into its English row, by the same path a
// real language takes, so callers need no separate branch for English.
LanguageLookup noLanguageLookup() {
    // The parameters have no names because the answer does not depend on them. The return type is
    // spelled out, since the lambda would otherwise return std::nullopt_t instead of an optional
    // string.
    return [](std::string_view, std::string_view) -> std::optional<std::string> { return std::nullopt; };
}

// Asks the lookup for one key and turns a failure into "not there". Thanks to this, a lookup that
// throws for one key costs only that key: the group fill takes the English text and goes on with
// the next row, instead of stopping with half the group in the new language and half in the old.
// An empty string is passed on as a found value and is not treated as missing.
std::optional<std::string> lookUpKey(const LanguageLookup& lookup, std::string_view group,
                                     std::string_view key) {
    // The try covers the lookup call alone, so exceptions from elsewhere in a fill are not
    // swallowed here. An exception that is not derived from std::exception also passes through and
    // would end the fill at that row, with the rows before it already changed.
    try {
        // Group and key are handed over unchanged, in the spelling of the language file. The value
        // comes back by ownership inside the optional, so the caller may move the string out of
        // it.
        return lookup(group, key);
    } catch (const std::exception&) {
        // The reason for the failure is dropped and the caller cannot tell it from an absent key.
        // Whoever supplies the lookup has to report a broken source itself, before or outside this
        // call.
        return std::nullopt;
    }
}

// Refreshes the window titles: that of the main window, the documentation and the clipboard view.
// This is the only group whose translations do not hold the full text; they supply what follows
// the version text and must bring any space or dash between the two. The call changes the stored
// strings only, so titles already on the screen have to be set again from text().
void applyWindowTexts(const LanguageLookup& lookup) {
    fillGroup(MsgGroup::Window, lookup);
}

// Refreshes the texts of the StatusBar group, which also include the undo step names, the find box
// and the check panel. Found values are stored exactly as given, with no trimming: where the
// English ends in a space, as "Opened file: " does, a translation has to bring its own.
void applyStatusBarTexts(const LanguageLookup& lookup) {
    fillGroup(MsgGroup::StatusBar, lookup);
}

// Refreshes the texts of the Dialog group. Its keys follow no single pattern, so take them from
// the table: dlgAtscF8 has the key "dlgAtscF8", dlgOpenTitle has "OpenTitle" and dlgDishEvery has
// "DishAllSats". Several texts use "|" as a separator, for file filters, column titles or plural
// forms. The fill does not look at it, so a translation with a different number of parts is stored
// as it is.
void applyDialogTexts(const LanguageLookup& lookup) {
    fillGroup(MsgGroup::Dialog, lookup);
}

// Refreshes the texts of the Msg group and ends the special start wording of msgErrXmlLang. That
// happens even with a lookup that finds nothing, as the slot then gets the table's "Error:
// Languages.xml does not exist. The program will only use English." The three rows without a key,
// the requests to get an ATSC, cable or terrestrial item first, are passed over and stay English,
// while the one for satellites has a key and can change.
void applyMessageTexts(const LanguageLookup& lookup) {
    fillGroup(MsgGroup::Msg, lookup);
}

// Refreshes the texts of the Lines group, the progress lines of a receiver transfer. Their keys
// are the enumerator names without the "lin" in front, so linDownStart is looked up as
// "DownStart". Lines that were already built from the old texts are separate strings and keep
// their language; those fetched after this call use the new one.
void applyLineTexts(const LanguageLookup& lookup) {
    fillGroup(MsgGroup::Lines, lookup);
}

} // namespace velmora
