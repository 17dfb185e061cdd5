#pragma once

#include <QString>

/// Names of the tables of a tree file, as SQLite knows them.
namespace TreeTables {
inline const QString Persons = QStringLiteral("PERSONS");
inline const QString Couples = QStringLiteral("COUPLES");
inline const QString Photos = QStringLiteral("PHOTOS");
inline const QString Documents = QStringLiteral("DOCUMENTS");
inline const QString Settings = QStringLiteral("SETTINGS");
} // namespace TreeTables

/// Column names of the tree file's tables, exactly as stored. A name used by
/// several tables ("PHOTO", "NOTE", "PERSONID") is one constant.
namespace TreeColumns {
inline const QString ID = QStringLiteral("ID");

// PERSONS
inline const QString Parent1 = QStringLiteral("PARENT1");
inline const QString Parent2 = QStringLiteral("PARENT2");
inline const QString FirstName = QStringLiteral("FIRSTNAME");
inline const QString MiddleName = QStringLiteral("MIDDLENAME");
inline const QString Surname = QStringLiteral("SURNAME");
inline const QString MarryName = QStringLiteral("MARRYNAME");
inline const QString Gender = QStringLiteral("GENDER");
inline const QString BirthDate = QStringLiteral("BIRTHDATE");
inline const QString BirthPlace = QStringLiteral("BIRTHPLACE");
inline const QString Alive = QStringLiteral("ALIVE");
inline const QString DeathDate = QStringLiteral("DEATHDATE");
inline const QString DeathPlace = QStringLiteral("DEATHPLACE");
inline const QString Photo = QStringLiteral("PHOTO"); ///< also PHOTOS and SETTINGS
inline const QString Note = QStringLiteral("NOTE");   ///< also PHOTOS and SETTINGS

// COUPLES
inline const QString Partner1 = QStringLiteral("PARTNER1");
inline const QString Partner2 = QStringLiteral("PARTNER2");
inline const QString Relationship = QStringLiteral("RELATIONSHIP");
inline const QString MarriedDate = QStringLiteral("MARRIEDDATE");
inline const QString MarriedPlace = QStringLiteral("MARRIEDPLACE");
inline const QString DivorcedDate = QStringLiteral("DIVORCEDDATE");

// PHOTOS and DOCUMENTS
inline const QString PersonID = QStringLiteral("PERSONID");
inline const QString TakenTime = QStringLiteral("TAKENTIME");
inline const QString Thumbnail = QStringLiteral("THUMBNAIL");
inline const QString Description = QStringLiteral("DESCRIPTION");
inline const QString FileType = QStringLiteral("FILETYPE");
inline const QString Size = QStringLiteral("SIZE");
inline const QString Document = QStringLiteral("DOCUMENT");

// SETTINGS
inline const QString Setting = QStringLiteral("SETTING");
inline const QString Value = QStringLiteral("VALUE");
} // namespace TreeColumns

/// Keys of the tree settings (the SETTINGS table of a tree file).
namespace TreeKeys {
inline const QString TreeName = QStringLiteral("TreeName");
inline const QString TreePhoto = QStringLiteral("TreePhoto");
inline const QString CurrentID = QStringLiteral("CurrentID");
inline const QString Scale = QStringLiteral("Scale");
} // namespace TreeKeys
