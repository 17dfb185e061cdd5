#pragma once

#include <QImage>
#include <QString>

#include "widgets/RoundTile.h"

class QLabel;
class QVBoxLayout;
class TTreeDataBase;

/// What a person tile shows: the display name, the two-line life dates with
/// the template's prefixes, and the stored photo or the default picture of
/// the stored gender.
struct TPersonTileContent {
    QString Name;
    QString Dates;
    QImage Picture;
};

/// Reads the tile content of person `ID` from `db` by the program's template
/// and the current language. `pictureSize` is the size the picture is shown
/// at (the photo is decoded no larger than needed). Store errors propagate.
TPersonTileContent ReadPersonTileContent(TTreeDataBase& db, int ID, QSize pictureSize);

/// A rounded tile for one person in a list (relatives, search results, the
/// persons list): picture, bold word-wrapped name, life dates, and a column
/// of round icon buttons on the right. The tile is named after the person.
class TPersonTile : public TRoundTile
{
    Q_OBJECT
public:
    /// A tile `height` high whose picture box is `pictureWidth` wide.
    TPersonTile(int personID, int height, int pictureWidth, QWidget* parent = nullptr);

    int PersonID() const { return FPersonID; }
    /// Shows `content`; the accessible name becomes the name.
    void SetContent(const TPersonTileContent& content);
    /// Reads and shows the person's content from `db`.
    void LoadContent(TTreeDataBase& db);
    /// Appends a round icon button to the button column (32 wide); the
    /// caller sets its hint and connects it.
    TRoundIconButton* AddButton(const QString& iconName);

    QString Name() const;
    QString Dates() const;
    QImage Picture() const;
    QSize PictureSize() const;

    static constexpr int ButtonColumnWidth = 32;

private:
    int FPersonID;
    QWidget* FPictureBox = nullptr;
    QLabel* FName = nullptr;
    QLabel* FDates = nullptr;
    QVBoxLayout* FButtons = nullptr;
};
