#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

// Every text the program's code shows the user (message boxes, questions, status texts, window
// captions, file dialog titles and filters, connection log lines), named as the callers cite it. The
// enumerators are in filling order, group by group.
enum class Msg {
    // Window
    wndMainCapt,
    wndDocCapt,
    wndClipCapt,
    // StatusBar
    sbStatus,
    sbMainOpen,
    sbMainOpenFile,
    sbMainOpenDown,
    sbMainSaveFile,
    sbMainSaveUp,
    sbMainChange,
    sbHintTip,
    sbUndo,
    sbRedo,
    sbStepAddEntry,
    sbStepChangeEntry,
    sbStepDeleteEntry,
    sbStepAddTrans,
    sbStepChangeTrans,
    sbStepDeleteTrans,
    sbStepPaste,
    sbStepSwitch,
    sbStepIntro,
    sbFind,
    sbFindCount,
    sbStepCompare,
    sbStepImport,
    sbStepDeleteEntries,
    sbStepKeepOnly,
    // Dialog
    dlgAtscF8,
    dlgCableF8,
    dlgSatF8,
    dlgTerrF8,
    dlgTransF8,
    dlgAExit,
    dlgCExit,
    dlgSExit,
    dlgTExit,
    dlgOpenTitle,
    dlgOpenFilter,
    dlgSaveXmlTitle,
    dlgSaveXmlFilter,
    dlgSaveLogTitle,
    dlgSaveLogFilter,
    dlgPanelExit,
    dlgUnencodable,
    dlgStopTransfer,
    dlgCmpCapt,
    dlgCmpHint,
    dlgCmpFile,
    dlgCmpReceiver,
    dlgCmpSides,
    dlgCmpReceiverFile,
    dlgCmpBase,
    dlgCmpNoBase,
    dlgCmpSummary,
    dlgCmpConflicts,
    dlgCmpEntryColumns,
    dlgCmpTransColumns,
    dlgCmpStates,
    dlgCmpTakeTrans,
    dlgCmpKeepTrans,
    dlgCmpTakeEntry,
    dlgCmpKeepEntry,
    dlgCmpTakeAdditions,
    dlgCmpTakeChanges,
    dlgCmpTakeAll,
    dlgCmpClose,
    dlgCmpKind,
    dlgCmpZipEntry,
    dlgCmpZipNone,
    dlgDeleteEntries,
    dlgKeepOnly,
    dlgImportTitle,
    dlgImportFilter,
    dlgExportTitle,
    dlgExportFilter,
    dlgSettingsTitle,
    dlgSettingsFilter,
    dlgImpCaption,
    dlgImpSearch,
    dlgImpFromFile,
    dlgImpInto,
    dlgImpOk,
    dlgImpCancel,
    dlgImpOther,
    dlgImpPreview,
    dlgDishCaption,
    dlgDishReceiver,
    dlgDishSettings,
    dlgDishFound,
    dlgDishNoSettings,
    dlgDishEvery,
    dlgDishRange,
    dlgDishTo,
    dlgDishBands,
    dlgDishSelect,
    dlgDocContents,
    dlgDocPages,
    dlgDocFound,
    dlgDocFind,
    dlgDocHits,
    dlgDocHitPage,
    dlgDocPageOf,
    dlgDocPrevPage,
    dlgDocNextPage,
    dlgDocZoomIn,
    dlgDocZoomOut,
    dlgDocFitWidth,
    dlgDocFitPage,
    dlgDocBack,
    dlgDocChapterPages,
    dlgDocChapterEditing,
    dlgDocChapterReceiver,
    dlgDocChapterAbout,
    // Msg
    msgDBEmptySt,
    msgDBEmptyUp,
    msgLogEmpty,
    msgNoATSCItem,
    msgNoCableItem,
    msgNoSatItem,
    msgNoTerrItem,
    msgErrCon,
    msgErrTelnet,
    msgErrExt,
    msgErrNoXml,
    msgErrNoData,
    msgPlaceIntro,
    msgPlaceEntry,
    msgPlaceTrans,
    msgPlaceBefore,
    msgPlaceEnd,
    msgErrXmlLang,
    msgErrXmlExp,
    msgErrFileSat,
    msgErrFileLang,
    msgErrExpFlag,
    msgErrExpPolar,
    msgErrExpFEC,
    msgErrExpSys,
    msgErrExpMod,
    msgErrExpPls,
    msgErrExpInv,
    msgErrExpRoll,
    msgErrExpPilot,
    msgErrExpBandwidth,
    msgErrExpConst,
    msgErrExpCodeRateHp,
    msgErrExpCodeRateLp,
    msgErrExpGuard,
    msgErrExpTMode,
    msgErrExpHierarchy,
    msgErrExpAtsc,
    msgErrExpCables,
    msgErrExpSatellites,
    msgErrExpTerrestrial,
    msgErrMultiEdit,
    msgClipEmpty,
    msgClipNoTrans,
    msgErrDocPdf,
    msgNoPagesPdf,
    msgErrEmptyFile,
    msgErrFolder,
    msgErrNotRegular,
    msgErrUtf32,
    msgErrDoctype,
    msgErrZip,
    msgErrZipEntries,
    msgErrNumber,
    msgErrRange,
    msgErrBoolean,
    msgEntrySat,
    msgEntryCable,
    msgEntryTerr,
    msgEntryAtsc,
    msgRecRefused,
    msgRecNoAnswer,
    msgRecBroken,
    msgRecTimeout,
    msgRecNotTuning,
    msgRecOldKept,
    msgRecStopped,
    msgErrFieldNumber,
    msgErrFieldRange,
    msgErrKeyViolation,
    msgErrRecentGone,
    msgErrCommand,
    msgErrLimit,
    msgLimAttributes,
    msgLimDepth,
    msgLimValue,
    msgLimComment,
    msgLimTag,
    msgErrMarkDecl,
    msgErrLoop,
    msgErrZipBudget,
    msgOpenStopped,
    msgOpenStop,
    msgErrRecentSpecial,
    msgErrRecentLoop,
    msgErrLangBroken,
    msgErrLangLarge,
    msgErrExpBroken,
    msgErrExpLarge,
    msgImpUnknownKey,
    msgImpNoCode,
    msgImpNotNumber,
    msgImpNoKind,
    msgImpOtherKind,
    msgImpMissing,
    msgImpNotLine,
    msgImpField,
    msgImpCount,
    msgImpOutside,
    msgImpFileRead,
    msgImpTooLarge,
    msgImpKindDiffers,
    msgImpSummary,
    msgImpEmpty,
    msgImpNoTables,
    msgExpDone,
    msgExpLeftOut,
    msgExpFolder,
    msgDishNone,
    msgDishEvery,
    msgDishSelected,
    msgImpUnknownFormat,
    msgImpOutExists,
    // Lines
    linDownStart,
    linFtpConTime,
    linFtpConOK,
    linFtpDownAXml,
    linFtpDownCXml,
    linFtpDownSXml,
    linFtpDownTXml,
    linFtpDownSet,
    linFtpDownAOK,
    linFtpDownCOK,
    linFtpDownSOK,
    linFtpDownTOK,
    linReadAXml,
    linReadCXml,
    linReadSXml,
    linReadTXml,
    linSaveIni,
    linDownEnd,
    linErrFtp,
    linErrPathAXml,
    linErrPathCXml,
    linErrPathSXml,
    linErrPathTXml,
    linErrPathSet,
    linUpAStart,
    linUpCStart,
    linUpSStart,
    linUpTStart,
    linWriteXml,
    linTelnetCon,
    linTelnetConOK,
    linTelnetNo,
    linUpEnd,
    linTelnetLogin,
    linTelnetNoLog,
    linUserOK,
    linCmd4,
    linCmd4Yes,
    linCmd4No,
    linFtpUpAXml,
    linFtpUpCXml,
    linFtpUpSXml,
    linFtpUpTXml,
    linFtpUpAXmlYes,
    linFtpUpCXmlYes,
    linFtpUpSXmlYes,
    linFtpUpTXmlYes,
    linFtpUpAXmlNo,
    linFtpUpCXmlNo,
    linFtpUpSXmlNo,
    linFtpUpTXmlNo,
    linRecRst,
    linRecRstYes,
    linRecRstNo,
    linBackup,
    linNoBackup,
    linRecRestarting,
};

// The group of an entry; its name is also the group element of the language file.
enum class MsgGroup { Window, StatusBar, Dialog, Msg, Lines };

struct CatalogueEntry {
    Msg msg;
    const char* name;
    MsgGroup group;
    // The key in the language file, or nullptr for the entries no language changes.
    const char* key;
    const char* english;
};

inline constexpr std::size_t kCatalogueSize = 284;

// The fixed table of all entries, in the order of Msg.
std::span<const CatalogueEntry> catalogueEntries();
const CatalogueEntry& catalogueEntry(Msg msg);
std::string_view groupName(MsgGroup group);

// The current text of an entry. The reference stays valid for the whole run; its content changes when
// a language is applied. Read it when the text is shown, do not keep a copy.
const std::string& text(Msg msg);
// The current text of an entry with %1 ... %9 replaced by the arguments in turn; a translation may
// put them in any order.
std::string formatText(Msg msg, std::initializer_list<std::string_view> args);
// The entry with this exact name ("msgErrExpFEC"), or nothing.
std::optional<Msg> msgByName(std::string_view name);
// Back to the state at program start: every entry English, msgErrXmlLang with its start text.
void resetToDefaults();

// Yields the text of a key of a group in the selected language, or nothing when the language does not
// provide it (for whatever reason).
using LanguageLookup =
    std::function<std::optional<std::string>(std::string_view group, std::string_view key)>;
// A lookup that never finds anything: every entry it fills gets its English default.
LanguageLookup noLanguageLookup();
// One key looked up on its own: a lookup that fails (throws) finds nothing for that key only, so
// the key gets its English default and the rest of its group still gets its texts.
std::optional<std::string> lookUpKey(const LanguageLookup& lookup, std::string_view group,
                                     std::string_view key);

// Each fills every entry of its group, in catalogue order, from the lookup: a text found (even an
// empty one) becomes the entry, a Window text prefixed with the program's version text; a key not
// found gives the entry its English default. Entries without a key are left alone.
void applyWindowTexts(const LanguageLookup& lookup);
void applyStatusBarTexts(const LanguageLookup& lookup);
void applyDialogTexts(const LanguageLookup& lookup);
void applyMessageTexts(const LanguageLookup& lookup);
void applyLineTexts(const LanguageLookup& lookup);

} // namespace velmora
