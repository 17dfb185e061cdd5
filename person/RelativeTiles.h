#pragma once

#include "person/PersonTile.h"

/// A parent on the "Parents" page (116 high, 3:4 picture): "Remove as
/// parent", "Move down" and "Move up" (both hidden until the page sets them).
/// A click elsewhere on the tile is Clicked().
class TParentRect : public TPersonTile
{
    Q_OBJECT
public:
    TParentRect(int personID, QWidget* parent = nullptr);
    /// Shows or hides the two move buttons.
    void SetMoveButtons(bool up, bool down);
    /// The hints in the current language.
    void SetLanguage();
    TRoundIconButton* DeleteButton() const { return FDelete; }
    TRoundIconButton* MoveUpButton() const { return FMoveUp; }
    TRoundIconButton* MoveDownButton() const { return FMoveDown; }

    static constexpr int TileHeight = 116;

signals:
    void OnDelete(TParentRect* tile, int personID);
    void OnMoveUp(TParentRect* tile, int personID);
    void OnMoveDown(TParentRect* tile, int personID);

private:
    TRoundIconButton* FDelete;
    TRoundIconButton* FMoveDown;
    TRoundIconButton* FMoveUp;
};

/// A child on the "Children" page (88 high, picture 51 wide) with "Remove as
/// child".
class TChildRect : public TPersonTile
{
    Q_OBJECT
public:
    TChildRect(int personID, QWidget* parent = nullptr);
    void SetLanguage();
    TRoundIconButton* DeleteButton() const { return FDelete; }

    static constexpr int TileHeight = 88;

signals:
    void OnDelete(TChildRect* tile, int personID);

private:
    TRoundIconButton* FDelete;
};

/// A candidate in the person picker (88 high, picture 51 wide, white fill,
/// slate border, no buttons).
class TSelectRect : public TPersonTile
{
    Q_OBJECT
public:
    TSelectRect(int personID, QWidget* parent = nullptr);

    static constexpr int TileHeight = 88;
    static constexpr QRgb Border = 0xFF708090;
};
