#pragma once

#include "person/PersonTile.h"

/// One row of the persons list: a person tile 88 high with a picture box 60
/// wide, the bold display name, the life dates and the round "Show personal
/// data" button. A click on the row (or Enter) emits Clicked(); the button
/// emits OnShowData with the row's person.
class TListRect : public TPersonTile
{
    Q_OBJECT
public:
    /// A row for `personID`; the caller loads its content.
    explicit TListRect(int personID, QWidget* parent = nullptr);

    /// The button's hint in the current language.
    void SetLanguage();
    TRoundIconButton* ShowDataButton() const { return FShowDataButton; }

    static constexpr int RowHeight = 88;
    static constexpr int PictureWidth = 60;

signals:
    void OnShowData(int personID);

private:
    TRoundIconButton* FShowDataButton;
};
