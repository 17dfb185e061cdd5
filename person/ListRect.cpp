/*
 * Builds one row of the persons list on a person tile and adds a round button whose click emits
 * OnShowData with the row's person ID.
 */
#include "person/ListRect.h"

#include "settings/LangUtils.h"

TListRect::TListRect(int personID, QWidget* parent)
    : TPersonTile(personID, RowHeight, PictureWidth, parent)
    , FShowDataButton(AddButton(QStringLiteral("person_card")))
{
    setObjectName(QStringLiteral("ListRect"));
    FShowDataButton->setObjectName(QStringLiteral("ShowDataButton"));
    connect(FShowDataButton, &TRoundIconButton::clicked, this, [this] { emit OnShowData(PersonID()); });
    SetLanguage();
}

void TListRect::SetLanguage()
{
    FShowDataButton->SetHint(Lang(TxtShowPersonalData));
}
