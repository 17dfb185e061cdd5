#pragma once

// The user-interface language: the text keys, the current table and the
// choice of language. Every window reads its texts with Lang(key) and
// re-applies them when LanguageNotifier() reports a change.

#include <QObject>
#include <QString>

#include <array>

/// The keys of the language tables, in table order. The twelve month keys
/// are consecutive and in calendar order (see MonthKey).
enum TLangKey : int {
    TxtClose,
    TxtAddPerson,
    TxtCancel,
    TxtNewFamilyTree,
    TxtImportFamilyTree,
    TxtManagerStyle,
    TxtSettings,
    TxtHomepage,
    TxtCloseProgram,
    TxtOpen,
    TxtRename,
    TxtDuplicate,
    TxtPicture,
    TxtExport,
    TxtShare,
    TxtOptimize,
    TxtDelete,
    TxtFamilyTreeManager,
    TxtZoomIn,
    TxtZoomOut,
    TxtFamilyTreeStyle,
    TxtSearchForPerson,
    TxtShowPersonalData,
    TxtAddParent,
    TxtAddSpouse,
    TxtAddChildren,
    TxtRemoveFromFamilyTree,
    TxtMenu,
    TxtFileNotSupported,
    TxtConfirmDeleteTree,
    TxtName,
    TxtClickToCreateTree,
    TxtConfirmDeletePerson,
    TxtCopy,
    TxtFamilyTree,
    TxtUserInterfaceLanguage,
    TxtCurrentLanguage,
    TxtFullScreenMode,
    TxtEnableFullScreenMode,
    TxtFullScreenHelp,
    TxtActionMenu,
    TxtShowMenu,
    TxtActionMenuHelp,
    TxtCreateNewOption,
    TxtShowOption,
    TxtShowCreateNewHelp,
    TxtPersonalData,
    TxtParents,
    TxtSpouses,
    TxtChildren,
    TxtEditDescription,
    TxtNote,
    TxtPhotos,
    TxtDocuments,
    TxtDeleteThisPerson,
    TxtChangePhoto,
    TxtShowInFamilyTree,
    TxtFirstName,
    TxtMiddleName,
    TxtSurname,
    TxtMarriedName,
    TxtBorn,
    TxtMale,
    TxtFemale,
    TxtDateOfBirth,
    TxtPlaceOfBirth,
    TxtAlive,
    TxtDateOfDeath,
    TxtPlaceOfDeath,
    TxtSaveChanges,
    TxtEditTime,
    TxtSelectDirectory,
    TxtSingleViewMode,
    TxtMultiViewMode,
    TxtAddPhoto,
    TxtSaveTo,
    TxtBack,
    TxtNext,
    TxtSelectMode,
    TxtSelectAllNone,
    TxtAddDocument,
    TxtExact,
    TxtAbout,
    TxtCalculated,
    TxtEstimated,
    TxtAfter,
    TxtBefore,
    TxtBetween,
    TxtDay,
    TxtMonth,
    TxtYear,
    TxtModifier,
    TxtAnd,
    TxtJanuary,
    TxtFebruary,
    TxtMarch,
    TxtApril,
    TxtMay,
    TxtJune,
    TxtJuly,
    TxtAugust,
    TxtSeptember,
    TxtOctober,
    TxtNovember,
    TxtDecember,
    TxtApply,
    TxtReset,
    TxtTitle,
    TxtText,
    TxtBackground,
    TxtGradient,
    TxtColor,
    TxtSamplePicture,
    TxtCustomPicture,
    TxtBorderWidth,
    TxtBorderRadius,
    TxtBorderColor,
    TxtRadial,
    TxtLinear,
    TxtMarginLeft,
    TxtMarginRight,
    TxtMarginTop,
    TxtMarginBottom,
    TxtFontType,
    TxtFontColor,
    TxtFontSize,
    TxtFontStyle,
    TxtBold,
    TxtTilePicture,
    TxtStretchPicture,
    TxtPerson,
    TxtPhoto,
    TxtFrame,
    TxtDate,
    TxtLines,
    TxtBranch,
    TxtPadding,
    TxtShowMiddleName,
    TxtShowMarriedName,
    TxtMonthBeforeDay,
    TxtLongMonthNames,
    TxtDateSeparator,
    TxtBirthdayPrefix,
    TxtDeathDayPrefix,
    TxtThickness,
    TxtPersons,
    TxtSize,
    TxtOptions,
    TxtFrom,
    TxtTo,
    TxtRemoveAsParent,
    TxtRemoveAsChild,
    TxtRemoveAsSpouse,
    TxtRelationship,
    TxtEngaged,
    TxtMarried,
    TxtDivorced,
    TxtMarriedDate,
    TxtMarriedPlace,
    TxtDivorceDate,
    TxtMoveUp,
    TxtMoveDown,
    TxtReducePhotoSize,
    TxtMaximumSize,
    TxtReducePhotoSizeHelp,
    TxtLimitGenerationsTitle,
    TxtLimitTo,
    TxtLimitGenerationsHelp,
    TxtAboutMenu,
    TxtVersion,
    TxtPleaseWait,
    TxtConfirmDeleteFiles,
    // Keys of the program's own, after those of every window.
    TxtDatesNormalised, ///< the import summary's count of dates stored in the standard form
    TxtFileNotFound,
    // The summary shown after an import.
    TxtImportedTree,
    TxtImportPersons,
    TxtImportCouples,
    TxtImportParentLinks,
    TxtImportDatesAsText,
    TxtImportSkippedRecords,
    TxtImportValuesNotRead,
    TxtForeignObjectsRemoved, ///< the import summary's count of schema objects removed from a tree file
    TxtTreeFileRefused,       ///< a data-folder tree file whose schema holds foreign objects
    TxtUndo,            ///< the person editor's undo, followed by ": " and the edit's name
    TxtRedo,
    // The documents page's messages; %1 is the file name.
    TxtDocumentTooLarge,    ///< a file too large for the tree file or for memory: nothing stored
    TxtDocumentUnreadable,  ///< a file that cannot be read
    TxtDocumentNotOpened,   ///< a document that could run a program: not opened, "Save to..." offered
    TxtDocumentNotWritten,  ///< a document that could not be written out
    // The buttons of the program's message boxes.
    TxtOK,
    TxtYes,
    TxtNo,
    // The pager of the persons list: its buttons' hints and the page list.
    TxtPreviousPage,
    TxtNextPage,
    TxtPage,
    TxtCreateNewPerson,     ///< the person picker's button
    TxtChildHasTwoParents,  ///< a picked child that has two parents already
    LangKeyCount
};

/// One text per key.
using TLangTable = std::array<QString, LangKeyCount>;

/// Language numbers.
enum TLanguage : int { LangEnglish = 1, LangGerman = 2, LangFrench = 3, LangSpanish = 4 };

/// The key of month `month` (1 = January ... 12 = December): TxtJanuary + month - 1.
/// Callers pass 1..12 only.
constexpr TLangKey MonthKey(int month)
{
    return static_cast<TLangKey>(TxtJanuary + month - 1);
}

/// The language number for a two-letter language code: "de" 2, "fr" 3,
/// "es" 4 (compared lower-cased, as a whole: "de-DE" is no match), else 1.
int LanguageNumberForCode(const QString& code);

/// The language of the system (the two-letter ISO 639 code of the default
/// QLocale), as a language number; English for any other language.
int SystemLanguage();

/// Makes language `number` current (1-4; any other number selects the
/// system language), copies its texts into the current table and tells
/// LanguageNotifier(). Main thread only.
void SelectLanguage(int number);

/// The current language number (1 until the first selection).
int CurrentLanguage();

/// The code of the current language: "en", "de", "fr" or "es".
QString LanguageCode();

/// The current table, and one text of it. The reference stays valid; its
/// text changes with the next SelectLanguage.
const TLangTable& CurrentLangTable();
const QString& Lang(TLangKey key);

/// The fixed name of a language as the language drop-down shows it, in its
/// own language ("English", "Deutsch", "Français", "Español"); empty for
/// numbers other than 1-4.
QString LanguageDisplayName(int number);

/// Tells windows that the current language changed, so that they run their
/// SetLanguage. Lives for the whole run; main thread only.
class TLanguageNotifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    /// Emitted by SelectLanguage after the current table was replaced.
    void LanguageChanged(int number);
};

TLanguageNotifier& LanguageNotifier();
