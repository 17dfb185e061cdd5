/*
 * Builds the three tile kinds of the relatives pages on top of TPersonTile: parent tiles with an
 * unlink button and two move buttons, child tiles with an unlink button, and picker candidates
 * with their own colours and no buttons. Each button click is re-emitted as the tile's own signal,
 * carrying the tile and its person, so the page acts on it without touching the buttons.
 */
#include "person/RelativeTiles.h"

#include "settings/LangUtils.h"

namespace {
/// The picture box of a tile `height` high in the proportion 3:4.
int PortraitWidth(int height)
{
    // With padding p on both sides, a 116-high parent tile gets (116 - 2p) * 3 / 4, and the
    // integer division rounds down.
    return (height - 2 * TRoundTile::Padding) * 3 / 4;
}
constexpr int SmallPictureWidth = 51;
} // namespace

TParentRect::TParentRect(int personID, QWidget* parent)
    : TPersonTile(personID, TileHeight, PortraitWidth(TileHeight), parent)
    , FDelete(AddButton(QStringLiteral("unlink")))
    , FMoveDown(AddButton(QStringLiteral("move_down")))
    , FMoveUp(AddButton(QStringLiteral("move_up")))
{
    FDelete->setObjectName(QStringLiteral("DeleteButton"));
    FMoveDown->setObjectName(QStringLiteral("MoveDownButton"));
    FMoveUp->setObjectName(QStringLiteral("MoveUpButton"));
    // Both move buttons start hidden; only the page knows the tile's position among the parent
    // tiles and sets them afterwards.
    SetMoveButtons(false, false);
    SetLanguage();
    connect(FDelete, &TRoundIconButton::clicked, this, [this] { emit OnDelete(this, PersonID()); });
    connect(FMoveUp, &TRoundIconButton::clicked, this, [this] { emit OnMoveUp(this, PersonID()); });
    connect(FMoveDown, &TRoundIconButton::clicked, this, [this] { emit OnMoveDown(this, PersonID()); });
}

void TParentRect::SetMoveButtons(bool up, bool down)
{
    FMoveUp->setVisible(up);
    FMoveDown->setVisible(down);
}

void TParentRect::SetLanguage()
{
    FDelete->SetHint(Lang(TxtRemoveAsParent));
    FMoveDown->SetHint(Lang(TxtMoveDown));
    FMoveUp->SetHint(Lang(TxtMoveUp));
}

TChildRect::TChildRect(int personID, QWidget* parent)
    : TPersonTile(personID, TileHeight, SmallPictureWidth, parent)
    , FDelete(AddButton(QStringLiteral("unlink")))
{
    FDelete->setObjectName(QStringLiteral("DeleteButton"));
    SetLanguage();
    connect(FDelete, &TRoundIconButton::clicked, this, [this] { emit OnDelete(this, PersonID()); });
}

void TChildRect::SetLanguage()
{
    FDelete->SetHint(Lang(TxtRemoveAsChild));
}

TSelectRect::TSelectRect(int personID, QWidget* parent)
    : TPersonTile(personID, TileHeight, SmallPictureWidth, parent)
{
    // Border, fill and hover fill in that order.
    SetColors(QColor::fromRgba(Border), Qt::white, QColor::fromRgba(DefaultHoverFill));
}
